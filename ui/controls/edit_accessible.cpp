/*
 * Answers accessibility calls straight from the QLineEdit and keeps no state of its own, so
 * nothing here can go stale. Reading goes through Shown, so offsets count characters as displayed;
 * the before, at and after queries find a piece with PieceAround and cut it out with Answer.
 * Places on the screen come from XOf, which measures against the caret. The editing calls all end
 * in Replace, which works as a selection followed by typing.
 */
#include "ui/controls/edit_accessible.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextLayout>
#include <algorithm>

#include "ui/controls/accessible_tree.h"
#include "ui/controls/change_announcement.h"
#include "ui/controls/text_boundaries.h"

namespace ui {
namespace {

// QLineEdit's caret rectangle, protected there, and where the caret stands in
// it: the rectangle reaches 5 pixels left of the caret.
struct CaretAccess : QLineEdit {
    using QLineEdit::cursorRect;
};
constexpr int kCaretRectLead = 5;

QString RgbOf(const QColor& color) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

// A piece with a negative start means there is none: its offsets are passed on as they are and the
// text is null. A piece from 4 to 9 gives the five characters from 4.
QString Answer(const QString& text, TextPiece piece, int* startOffset, int* endOffset) {
    *startOffset = piece.start;
    *endOffset = piece.end;
    return piece.start < 0 ? QString() : text.mid(piece.start, piece.end - piece.start);
}

}  // namespace

EditAccessible::EditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* EditAccessible::Edit() const { return static_cast<QLineEdit*>(widget()); }

// In the echo modes that hide input this is the masked text, so neither the characters nor the
// ranges cut from them reveal what was typed.
QString EditAccessible::Shown() const {
    return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : Edit()->displayText();
}

QAccessibleInterface* EditAccessible::parent() const { return AccessibleParentOf(widget()); }

int EditAccessible::childCount() const { return Notice() ? 1 : 0; }

QAccessibleInterface* EditAccessible::child(int index) const {
    return index == 0 && Notice() ? QAccessible::queryAccessibleInterface(Notice()) : nullptr;
}

int EditAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && Notice() && child->object() == Notice() ? 0 : -1;
}

// A notice whose message is still empty counts as none. childCount, child and indexOfChild all ask
// here, so they agree on whether the one child exists.
ChangeNotice* EditAccessible::Notice() const {
    auto* notice = widget()->findChild<ChangeNotice*>(QString(), Qt::FindDirectChildrenOnly);
    return notice && !notice->Message().isEmpty() ? notice : nullptr;
}

QString EditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return Shown();
    return QAccessibleWidget::text(t);
}

void EditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // Only the value edits the box, and it does so as one replacement of everything, which a
    // read-only box refuses.
    Replace(0, characterCount(), text);
}

QAccessible::State EditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (Edit()->isReadOnly()) {
        state.readOnly = true;
    } else {
        state.editable = true;
    }
    if (Edit()->echoMode() != QLineEdit::Normal) state.passwordEdit = true;
    state.selectableText = true;
    return state;
}

// Each cast moves the pointer to the right base before it becomes void*. Returning `this`
// unconverted would hand the caller the address of another base class.
void* EditAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

// Both offsets are set to 0 first, so a wrong index or an empty selection still leaves the caller
// with defined values.
void EditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
    *startOffset = Edit()->selectionStart();
    *endOffset = Edit()->selectionEnd();
}

int EditAccessible::selectionCount() const { return Edit()->hasSelectedText() ? 1 : 0; }

void EditAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void EditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) Edit()->deselect();
}

void EditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    // An end before the start gives a negative length, which QLineEdit selects backwards: 8 to 3
    // selects 3 to 8 with the caret at 3.
    Edit()->setSelection(startOffset, endOffset - startOffset);
}

int EditAccessible::cursorPosition() const { return Edit()->cursorPosition(); }

void EditAccessible::setCursorPosition(int position) { Edit()->setCursorPosition(position); }

QString EditAccessible::text(int startOffset, int endOffset) const {
    // As a one-line box answers a range: -1 is the end, the range is
    // clamped to the text.
    const QString shown = Shown();
    const int length = int(shown.size());
    // This has to come before the clamp, which would turn -1 into 0. For "hello", 3 to -1 gives
    // "lo", and 4 to 2 gives nothing.
    if (endOffset == -1) endOffset = length;
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, 0, length);
    if (startOffset >= endOffset) return {};
    return shown.mid(startOffset, endOffset - startOffset);
}

QString EditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    const QString shown = Shown();
    return Answer(shown, PieceAround(shown, boundaryType, offset, PieceWhere::Before), startOffset,
                  endOffset);
}

QString EditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    const QString shown = Shown();
    return Answer(shown, PieceAround(shown, boundaryType, offset, PieceWhere::After), startOffset, endOffset);
}

QString EditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const {
    const QString shown = Shown();
    return Answer(shown, PieceAround(shown, boundaryType, offset, PieceWhere::At), startOffset, endOffset);
}

int EditAccessible::characterCount() const { return int(Shown().size()); }

std::vector<int> EditAccessible::XOf(std::initializer_list<int> offsets) const {
    // From the caret's place: the text laid out once in the box's font, each
    // offset's x against the caret's.
    QTextLayout layout(Shown(), Edit()->font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Naming the member through CaretAccess yields a pointer to QLineEdit's own function, so it
    // can be called on a box that is no CaretAccess.
    const QRect caret = (Edit()->*&CaretAccess::cursorRect)();
    // The x in the box where the text begins, which also takes in any scrolling. With the caret
    // rectangle at 45 the caret stands at 50; if the layout puts it at 30, the text begins at 20,
    // and an offset at 12 in the layout lies at 32.
    const qreal origin = caret.left() + kCaretRectLead - line.cursorToX(Edit()->cursorPosition());
    std::vector<int> xs;
    for (const int offset : offsets) xs.push_back(qRound(origin + line.cursorToX(offset)));
    return xs;
}

QRect EditAccessible::characterRect(int offset) const {
    const QString shown = Shown();
    if (offset < 0 || offset >= shown.size()) return {};
    // A surrogate pair is measured as one character: a high surrogate at 3 gives the range 3 to 5.
    // One that ends the text has no partner and counts alone.
    const int end = offset + (shown.at(offset).isHighSurrogate() && offset + 1 < shown.size() ? 2 : 1);
    return RangeRect(offset, end);
}

QRect EditAccessible::RangeRect(int startOffset, int endOffset) const {
    const int length = characterCount();
    if (endOffset == -1) endOffset = length;
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, 0, length);
    if (startOffset >= endOffset) return {};
    const std::vector<int> xs = XOf({startOffset, endOffset});
    const QRect caret = (Edit()->*&CaretAccess::cursorRect)();
    // In right-to-left text the end lies left of the start: x values of 80 and 50 give a left edge
    // of 50 and a width of 30. Top and height are the caret's, as the box has one line.
    const QRect rect(std::min(xs[0], xs[1]), caret.top(), std::abs(xs[1] - xs[0]), caret.height());
    return QRect(Edit()->mapToGlobal(rect.topLeft()), rect.size());
}

int EditAccessible::offsetAtPoint(const QPoint& point) const {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
}

// This really moves the caret and drops a selection. The start comes last, so the caret ends there
// and the box keeps that place in view.
void EditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
}

QString EditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const int length = characterCount();
    if (offset == -1) offset = length;
    // The offset just after the last character is accepted: in a text of 5, offsets 0 to 5 and -1
    // all answer the run 0 to 5, while 6 answers -1 for both ends.
    if (offset < 0 || offset > length) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // One run over the whole text, in the box's one font and colours.
    *startOffset = 0;
    *endOffset = length;
    const QFont font = Edit()->font();
    const QPalette colors = Edit()->palette();
    return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;color:%4;background-color:%5;")
        .arg(font.family())
        .arg(QFontInfo(font).pointSizeF())
        .arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"))
        .arg(RgbOf(colors.color(QPalette::Text)), RgbOf(colors.color(QPalette::Base)));
}

void EditAccessible::deleteText(int startOffset, int endOffset) { Replace(startOffset, endOffset, {}); }

// An insertion replaces the empty range at `offset`. These interface calls return nothing, so a
// caller that must know whether the edit was made calls Replace itself.
void EditAccessible::insertText(int offset, const QString& text) { Replace(offset, offset, text); }

void EditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    Replace(startOffset, endOffset, text);
}

bool EditAccessible::Replace(int startOffset, int endOffset, const QString& text) {
    // As typing over a selection: the box's undo, its signals and its caret
    // after the inserted text.
    const QString before = Edit()->text();
    if (endOffset == -1) endOffset = int(before.size());
    // Unlike the reading calls, nothing is clamped here: a range outside the text changes nothing.
    // The start needs no check against the size, since it may not pass the end.
    if (Edit()->isReadOnly() || startOffset < 0 || endOffset > before.size() || startOffset > endOffset)
        return false;
    Edit()->setSelection(startOffset, endOffset - startOffset);
    // del() without a selection would delete the character after the caret, so an empty text for
    // an empty range goes to insert, which changes nothing and counts as done.
    if (text.isEmpty() && startOffset != endOffset) {
        Edit()->del();
    } else {
        Edit()->insert(text);
    }
    // Comparing with the text asked for detects a partial edit: inserting "xy" at the end of
    // "abcd" in a box limited to 5 leaves "abcdx" and answers false.
    QString asked = before;
    asked.replace(startOffset, endOffset - startOffset, text);
    return Edit()->text() == asked;
}

}  // namespace ui
