// The fixed description of a form: its settings and one row per control.
#pragma once

#include <string_view>

namespace ui {

// The colours a layout names: system colours, whose values are the user's
// colour scheme (ColorToRGB, ui/look/system_colors.h), and one fixed colour.
enum class TColor {
    clBtnFace,       // button face: client area, labels, group frame
    clWindow,        // window background: the edit boxes
    clWindowText,    // window text: labels, edit text
    clBtnHighlight,  // button highlight: light outline of the group frame
    clBtnShadow,     // button shadow: dark outline of the group frame
    clRed,           // red, the buttons' text (lightened on a dark face)
};

// A control's class; its values are the classes themselves.
enum class TControlClass { TLabel, TGroupBox, TEdit, TButton };

// A font's style: none, or bold.
enum class TFontStyle { fsNone, fsBold };

// Every font of the program has the face "MS Sans Serif" (kFontFace); the
// height is negative: its absolute value is the character height in pixels.
inline constexpr std::string_view kFontFace = "MS Sans Serif";

struct TFontData {
    int height;
    TFontStyle style;
    TColor color;
    friend constexpr bool operator==(const TFontData&, const TFontData&) = default;
};

inline constexpr int kNoTabOrder = -1;  // labels: drawn on the form, no window

struct TControlData {
    std::string_view name;
    TControlClass control_class;
    int left, top, width, height;
    std::string_view caption;  // UTF-8; empty for the edit boxes
    bool parent_font;          // takes (and follows) the form's font
    TFontData font;            // meaningful when !parent_font
    int tab_order;             // kNoTabOrder for labels
    std::string_view accessible_name;
};

struct TFormData {
    std::string_view caption;      // UTF-8
    int left, top, width, height;  // outer rectangle, frame included
    TColor color;
    TFontData font;
    int pixels_per_inch;  // density the layout was made for
    int text_height;      // height of "0" in the form's font at that density
};

}  // namespace ui
