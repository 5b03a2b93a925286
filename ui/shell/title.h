// The application's title: the executable's file name, cut at its first "."
// and lower-cased from the second character on.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ui {

// The full path of the running executable (/proc/self/exe), or "" if the
// kernel does not tell.
std::string ExecutablePath();

// What follows the last "/" of `path`, or all of it.
std::string_view FileNameOf(std::string_view path);

// The title rule on bytes in the character set of the calling thread's
// LC_CTYPE locale: file name of `path`, cut at its first ".", every character
// from the second on lower-cased. Works by character, so a multi-byte
// character is never split; a byte that is no character of the set is kept.
std::string DeriveTitle(std::string_view executable_path);

// Bytes in the LC_CTYPE character set to Unicode; a byte that is no character
// of the set becomes U+FFFD.
QString DecodeLocalText(std::string_view text);

// A caption shows at most 255 characters of the title.
inline constexpr int kMaxCaptionCharacters = 255;
QString CaptionOf(const QString& title);

}  // namespace ui
