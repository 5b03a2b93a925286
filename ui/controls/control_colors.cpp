/*
 * Writes a control's system colours into its palette and repeats this when the palette changes,
 * using the last text colour set.
 */
#include "ui/controls/control_colors.h"

#include <QEvent>
#include <QWidget>

#include "ui/look/system_colors.h"

namespace ui {

// Only stores its arguments: the control may still be under construction when this runs as a
// member's initialiser.
ControlColors::ControlColors(QWidget& control, QPalette::ColorRole text_role,
                             QPalette::ColorRole background_role)
    : control_(control), text_role_(text_role), background_role_(background_role) {}

void ControlColors::SetTextColor(TColor color) {
    text_color_ = color;
    Apply();
}

void ControlColors::Apply() {
    // setPalette sends the control a PaletteChange at once, which comes back through Follow;
    // without this flag Apply would call itself again.
    applying_ = true;
    QPalette colors = control_.palette();
    if (background_role_ != QPalette::NoRole) colors.setColor(background_role_, ColorToRGB(TColor::clWindow));
    for (const auto group : {QPalette::Active, QPalette::Inactive})  // disabled stays grey
        colors.setColor(group, text_role_, ColorToRGB(text_color_));
    control_.setPalette(colors);
    applying_ = false;
}

void ControlColors::Follow(const QEvent& event) {
    if (event.type() == QEvent::PaletteChange && !applying_) Apply();
}

}  // namespace ui
