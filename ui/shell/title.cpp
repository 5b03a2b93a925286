/*
 * Turns the running executable's path into a title and a caption, working on locale bytes until
 * the text becomes a QString. A single walker decodes the bytes one character at a time, and the
 * path, title and decoding functions differ only in the visitor they hand it. Multi-byte
 * characters therefore stay whole, and undecodable bytes are stepped over singly. Results depend
 * on the LC_CTYPE locale in force at the time of the call.
 */
#include "ui/shell/title.h"

#include <unistd.h>

#include <cwchar>
#include <cwctype>
#include <climits>

namespace ui {
namespace {

// One character of a locale text: its bytes and, when they are a valid
// character, its wide value.
struct Character {
    std::size_t length;
    bool valid;
    wchar_t value;
};

Character NextCharacter(std::string_view text, std::mbstate_t& state) {
    wchar_t wide = 0;
    std::size_t n = std::mbrtowc(&wide, text.data(), text.size(), &state);
    // mbrtowc reports 0 for a NUL, so the length is set to 1 here; a zero length would stop the
    // walk from advancing.
    if (n == 0) return {1, true, L'\0'};  // an embedded NUL byte
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
        state = std::mbstate_t{};  // start afresh after the stray byte
        return {1, false, 0};
    }
    return {n, true, wide};
}

// Calls visit(offset, character) for each character of `text`.
template <class Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
    // The shift state carries over between characters, as stateful encodings need; a visitor
    // returning false ends the walk early.
    std::mbstate_t state{};
    for (std::size_t at = 0; at < text.size();) {
        Character c = NextCharacter(text.substr(at), state);
        if (!visit(at, c)) return;
        at += c.length;
    }
}

}  // namespace

std::string ExecutablePath() {
    std::string path(PATH_MAX, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return {};
        // readlink truncates silently and adds no terminator, so a completely filled buffer may
        // hold a cut path: double it and retry.
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string_view FileNameOf(std::string_view path) {
    std::size_t start = 0;
    ForEachCharacter(path, [&](std::size_t at, const Character& c) {
        if (c.valid && c.value == L'/') start = at + 1;
        return true;
    });
    return path.substr(start);
}

// For "/opt/FOO.x.bin" the name is "FOO.x.bin", the cut leaves "FOO", and the result is "Foo". A
// name starting with "." gives an empty title.
std::string DeriveTitle(std::string_view executable_path) {
    std::string_view name = FileNameOf(executable_path);
    ForEachCharacter(name, [&](std::size_t at, const Character& c) {
        if (!(c.valid && c.value == L'.')) return true;
        name = name.substr(0, at);
        return false;
    });

    std::string title;
    title.reserve(name.size());
    bool first = true;
    std::mbstate_t out_state{};
    ForEachCharacter(name, [&](std::size_t at, const Character& c) {
        std::string_view bytes = name.substr(at, c.length);
        if (first || !c.valid) {
            title.append(bytes);
        } else {
            char lower[MB_LEN_MAX];
            wchar_t wide = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c.value)));
            std::size_t n = std::wcrtomb(lower, wide, &out_state);
            // A lower-case form the locale cannot encode leaves the original bytes in place.
            if (n == static_cast<std::size_t>(-1)) {
                out_state = std::mbstate_t{};
                title.append(bytes);
            } else {
                title.append(lower, n);
            }
        }
        first = false;
        return true;
    });
    return title;
}

QString DecodeLocalText(std::string_view text) {
    QString decoded;
    decoded.reserve(static_cast<qsizetype>(text.size()));
    ForEachCharacter(text, [&](std::size_t, const Character& c) {
        // The cast relies on wchar_t holding Unicode code points, as it does in glibc.
        char32_t code = c.valid ? static_cast<char32_t>(c.value) : char32_t{0xFFFD};
        decoded.append(QString::fromUcs4(&code, 1));
        return true;
    });
    return decoded;
}

QString CaptionOf(const QString& title) {
    qsizetype end = 0;
    // Counts a surrogate pair as one character, so 255 characters may span up to 510 UTF-16 units.
    for (int count = 0; end < title.size() && count < kMaxCaptionCharacters; ++count)
        end += (title.at(end).isHighSurrogate() && end + 1 < title.size()) ? 2 : 1;
    return title.left(end);
}

}  // namespace ui
