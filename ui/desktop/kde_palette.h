// KDE's colours, from its kdeglobals files, read the way Qt's KDE theme reads
// them. The files are outside input: only regular files of a sane size are
// read, each once per reading, without waiting on anything.
#pragma once

#include <QPalette>
#include <QString>
#include <optional>

namespace ui {

// A kdeglobals file larger than this is not one KDE wrote (they hold a few KiB).
inline constexpr qint64 kKdeGlobalsSizeLimit = 1 << 20;

// The palette that KDE's kdeglobals files give (the user's, then the
// system's), read the way Qt's KDE theme reads it; nothing without one.
std::optional<QPalette> ReadKdePalette();

}  // namespace ui
