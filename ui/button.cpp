/*
 * Sets a push button's font and caption colour, starting from its current palette so that the
 * other colours stay.
 */
#include "ui/button.h"

namespace ui {

TButton::TButton(QWidget* parent) : QPushButton(parent) {}

void TButton::SetFont(const QFont& font, const QColor& color) {
    QPalette colors = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})  // disabled stays grey
        colors.setColor(group, QPalette::ButtonText, color);
    setPalette(colors);
    setFont(font);
}

}  // namespace ui
