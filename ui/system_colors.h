// The system colours the window and its controls are drawn in.
#pragma once

#include <QColor>
#include <QPalette>

namespace ui {

enum class TColor {
    clBtnFace,       // button face: client area, labels, group frame
    clWindow,        // window background: the edit boxes
    clWindowText,    // window text: labels, edit text
    clBtnHighlight,  // button highlight: light outline of the group frame
    clBtnShadow,     // button shadow: dark outline of the group frame
    clRed,           // fixed red, the buttons' text
};

// The colour's current value: system colours from the application palette
// (the user's colour scheme), clRed fixed.
QColor ColorToRGB(TColor color);

// The desktop's colour preference.
enum class TColorScheme { Light, Dark };

// The application palette for a scheme: Light is the palette Qt started with
// (the desktop's own colours), Dark the desktop's dark colours, in which the
// etched frame, the sunken boxes and the red captions stay visible.
QPalette SchemePalette(TColorScheme scheme);

// Makes the scheme's palette, or a palette the desktop gives, the
// application's; every control follows at once.
void ApplyColorScheme(TColorScheme scheme);
void ApplyDesktopPalette(const QPalette& palette);

}  // namespace ui
