/*
 * Stands in Qt's single accessibility update handler and reorders the events of line edits. Update
 * notes a box in held_ instead of passing its early caret and selection events, then builds fresh
 * ones once the Focus event has gone through Pass. told_ marks the box already announced, until
 * eventFilter sees it lose the focus.
 */
#include "ui/controls/focus_first.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace ui {
namespace {

FocusFirst* instance = nullptr;
QAccessible::UpdateHandler previous = nullptr;

bool IsCaretOrSelection(QAccessible::Event type) {
    return type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged;
}

}  // namespace

FocusFirst::FocusFirst() : QObject(qApp) { qApp->installEventFilter(this); }

void FocusFirst::Install() {
    // Made before the handler is installed, because Update uses it without a check.
    if (!instance) instance = new FocusFirst;
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&FocusFirst::Update);
    // On a repeated call Update may itself be the handler found; keeping it as `previous` would
    // make Pass and Update call each other endlessly.
    if (before != &FocusFirst::Update) previous = before;
}

bool FocusFirst::eventFilter(QObject* watched, QEvent* event) {
    // A box that loses the focus is told again when it comes back (also by
    // the window's activation).
    if (event->type() == QEvent::FocusOut && watched == told_) told_ = nullptr;
    return false;
}

void FocusFirst::Update(QAccessibleEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(event->object());
    if (box && IsCaretOrSelection(event->type()) && box->hasFocus() && box != instance->told_) {
        instance->held_ = box;
        return;
    }
    if (event->type() != QAccessible::Focus) {
        Pass(event);
        return;
    }
    // Null when something other than a line edit takes the focus.
    instance->told_ = box;
    Pass(event);
    if (!box || box != instance->held_) return;
    instance->held_ = nullptr;
    QAccessibleTextSelectionEvent selection(box, box->selectionStart(), box->selectionEnd());
    selection.setCursorPosition(box->cursorPosition());
    if (box->hasSelectedText()) Pass(&selection);
    QAccessibleTextCursorEvent caret(box, box->cursorPosition());
    Pass(&caret);
}

void FocusFirst::Pass(QAccessibleEvent* event) {
    if (previous) {
        previous(event);
        return;
    }
    // To the platform: Qt calls it where no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    // With Update still installed, this call would come straight back to it.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&FocusFirst::Update);
}

}  // namespace ui
