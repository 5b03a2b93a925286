// The system colours the window and its controls are drawn in.
#pragma once

#include <QColor>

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

}  // namespace ui
