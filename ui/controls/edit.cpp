#include "ui/controls/edit.h"

#include <QEvent>
#include <QFontMetrics>

#include "ui/controls/change_announcement.h"
#include "ui/look/classic_look.h"

namespace ui {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(true);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    colors_.Apply();
    AutoSize();
    AnnounceChangesOf(*this);
}

void TEdit::SetFont(const QFont& font, TColor color) {
    colors_.SetTextColor(color);
    setFont(font);
    AutoSize();
}

void TEdit::SetText(const QString& text) {
    setText(text);  // leaves the caret at the end, the text's tail in view
    setCursorPosition(0);
    TellChangeOf(*this);
}

void TEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) AutoSize();
    QLineEdit::changeEvent(event);
}

bool TEdit::event(QEvent* event) {
    const bool result = QLineEdit::event(event);
    colors_.Follow(*event);
    return result;
}

void TEdit::AutoSize() { resize(width(), QFontMetrics(font()).height() + 8 * kThinBorderHeight); }

}  // namespace ui
