/*
 * A line edit that sets its own height from its font. The constructor, SetFont and every font
 * change end in AutoSize, which keeps the width.
 */
#include "ui/edit.h"

#include <QEvent>
#include <QFontMetrics>

#include "ui/classic_look.h"
#include "ui/system_colors.h"

namespace ui {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ColorToRGB(TColor::clWindow));
    setPalette(colors);
    AutoSize();
}

void TEdit::SetFont(const QFont& font, const QColor& color) {
    QPalette colors = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})  // disabled stays grey
        colors.setColor(group, QPalette::Text, color);
    setPalette(colors);
    setFont(font);
    AutoSize();
}

void TEdit::changeEvent(QEvent* event) {
    // Catches a font that arrives without SetFont, such as one inherited from the parent.
    if (event->type() == QEvent::FontChange) AutoSize();
    QLineEdit::changeEvent(event);
}

void TEdit::AutoSize() { resize(width(), QFontMetrics(font()).height() + 8 * kThinBorderHeight); }

}  // namespace ui
