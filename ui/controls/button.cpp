#include "ui/controls/button.h"

#include <QEvent>

namespace ui {

TButton::TButton(QWidget* parent) : QPushButton(parent) {}

void TButton::SetFont(const QFont& font, TColor color) {
    text_color_ = color;
    ApplyColors();
    setFont(font);
}

void TButton::ApplyColors() {
    applying_colors_ = true;
    QPalette colors = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})  // disabled stays grey
        colors.setColor(group, QPalette::ButtonText, ColorToRGB(text_color_));
    setPalette(colors);
    applying_colors_ = false;
}

bool TButton::event(QEvent* event) {
    const bool result = QPushButton::event(event);
    // A new application palette reaches a control as its parent's palette
    // change; the control's own colours are the system colours' new values.
    if (event->type() == QEvent::PaletteChange && !applying_colors_) ApplyColors();
    return result;
}

}  // namespace ui
