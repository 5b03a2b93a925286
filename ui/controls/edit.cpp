#include "ui/controls/edit.h"

#include <QEvent>
#include <QFontMetrics>

#include "ui/look/classic_look.h"
#include "ui/look/system_colors.h"

namespace ui {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    ApplyColors();
    AutoSize();
}

void TEdit::SetFont(const QFont& font, TColor color) {
    text_color_ = color;
    ApplyColors();
    setFont(font);
    AutoSize();
}

void TEdit::ApplyColors() {
    applying_colors_ = true;
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ColorToRGB(TColor::clWindow));
    for (const auto group : {QPalette::Active, QPalette::Inactive})  // disabled stays grey
        colors.setColor(group, QPalette::Text, ColorToRGB(text_color_));
    setPalette(colors);
    applying_colors_ = false;
}

void TEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) AutoSize();
    QLineEdit::changeEvent(event);
}

bool TEdit::event(QEvent* event) {
    const bool result = QLineEdit::event(event);
    // A new application palette reaches a control as its parent's palette
    // change; the control's own colours are the system colours' new values.
    if (event->type() == QEvent::PaletteChange && !applying_colors_) ApplyColors();
    return result;
}

void TEdit::AutoSize() { resize(width(), QFontMetrics(font()).height() + 8 * kThinBorderHeight); }

}  // namespace ui
