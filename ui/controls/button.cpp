/*
 * Keeps a push button's caption colour in colors_, which applies it again once QPushButton has
 * handled a palette change.
 */
#include "ui/controls/button.h"

namespace ui {

TButton::TButton(QWidget* parent) : QPushButton(parent) {}

void TButton::SetFont(const QFont& font, TColor color) {
    colors_.SetTextColor(color);
    setFont(font);
}

bool TButton::event(QEvent* event) {
    const bool result = QPushButton::event(event);
    colors_.Follow(*event);
    return result;
}

}  // namespace ui
