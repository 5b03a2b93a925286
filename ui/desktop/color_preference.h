// The desktop's colour preference as its sources print or send it: the XDG
// portal's color-scheme value and GNOME's setting as gsettings prints it.
// Both are outside input: anything but the expected form is no preference.
#pragma once

#include <QString>
#include <QVariant>

#include "ui/look/system_colors.h"

namespace ui {

// The portal's org.freedesktop.appearance color-scheme, as ReadOne gives it
// or SettingChanged sends it (Read wraps it in one variant more): 1 prefers
// dark; 0 (no preference), 2 (prefers light) and anything else are light. The
// value is a uint32; other integer types are taken too, but no text or
// fraction, which would convert.
ColorScheme ColorSchemeOf(QVariant value);

// Whether the value of GNOME's color-scheme setting, as `gsettings get`
// prints it ('prefer-dark', 'default', ...), asks for dark colours.
bool GnomeSettingPrefersDark(const QString& printed);

}  // namespace ui
