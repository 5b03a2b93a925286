// KDE's colours, from its kdeglobals files (kde_globals.h), read the way
// Qt's KDE theme reads them. The files are outside input: only regular files
// are read, each location once per reading, all of them together within a
// budget of bytes, without waiting on anything.
#pragma once

#include <QPalette>
#include <optional>

namespace ui {

// What one reading takes from all kdeglobals files together, the user's first:
// KDE writes a few KiB. A file larger than what is left is passed over.
inline constexpr qint64 kKdeGlobalsBudget = 1 << 20;

// The palette that KDE's kdeglobals files give (the user's, then the
// system's), read the way Qt's KDE theme reads it; nothing without one.
std::optional<QPalette> ReadKdePalette();

}  // namespace ui
