/*
 * Holds the box's height to its font and its word keys to the stops of text_boundaries.h. Font
 * changes, whether from SetFont or inherited, end in AutoSize, and keyPressEvent turns a stop into
 * a signed distance from the caret, leaving every other key to QLineEdit.
 */
#include "ui/controls/edit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>

#include "ui/controls/change_announcement.h"
#include "ui/controls/text_boundaries.h"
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
    // Needed besides changeEvent: setting a font equal to the current one sends no FontChange, yet
    // SetBounds may have given another height.
    AutoSize();
}

void TEdit::SetText(const QString& text) {
    setText(text);  // leaves the caret at the end, the text's tail in view
    setCursorPosition(0);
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

void TEdit::keyPressEvent(QKeyEvent* event) {
    // Distances are signed: from caret 7, a previous stop at 3 gives -4, so cursorForward moves
    // back and setSelection selects backwards from 7 to 3.
    const int caret = cursorPosition();
    const auto step = [this, caret](int stop, bool mark) { cursorForward(mark, stop - caret); };
    const auto erase = [this, caret](int stop) {
        if (isReadOnly()) return;
        setSelection(caret, stop - caret);
        del();
    };
    if (event == QKeySequence::MoveToNextWord) {
        step(NextWordStop(text(), caret), false);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        step(PreviousWordStop(text(), caret), false);
    } else if (event == QKeySequence::SelectNextWord) {
        step(NextWordStop(text(), caret), true);
    } else if (event == QKeySequence::SelectPreviousWord) {
        step(PreviousWordStop(text(), caret), true);
    } else if (event == QKeySequence::DeleteEndOfWord && !hasSelectedText()) {
        erase(NextWordStop(text(), caret));
    } else if (event == QKeySequence::DeleteStartOfWord && !hasSelectedText()) {
        erase(PreviousWordStop(text(), caret));
    } else {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Also reached when a read-only box refuses to erase, so the key goes no further.
    event->accept();
}

// Only the height changes: a 16 pixel line with 1 pixel borders gives 24.
void TEdit::AutoSize() { resize(width(), QFontMetrics(font()).height() + 8 * kThinBorderHeight); }

}  // namespace ui
