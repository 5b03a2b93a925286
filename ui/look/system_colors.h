// The values of the system colours the window and its controls are drawn
// in, and the palettes of the desktop's light and dark schemes.
#pragma once

#include <QColor>
#include <QPalette>

#include "ui/layout/layout_data.h"

namespace ui {

// The colour's current value: system colours from the application palette
// (the user's colour scheme); clRed read against clBtnFace: on a face
// darker than red lightened towards white until it stands 4.5:1; on a
// lighter face pure red where it stands 3:1 (the captions are large text),
// else darkened or lightened, whichever is the shorter way to 3:1, so the
// buttons' captions stay readable on every face.
QColor ColorToRGB(TColor color);

// The desktop's colour preference.
enum class ColorScheme { Light, Dark };

// The application palette for a scheme: Light is the palette Qt started with
// (the desktop's own colours), Dark the desktop's dark colours, in which the
// etched frame, the sunken boxes and the red captions stay visible.
QPalette SchemePalette(ColorScheme scheme);

// Makes the scheme's palette, or a palette the desktop gives, the
// application's; every control follows at once.
void ApplyColorScheme(ColorScheme scheme);
void ApplyDesktopPalette(const QPalette& palette);

}  // namespace ui
