#include "ui/input/keyboard_rules.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

namespace ui {
namespace {

constexpr Qt::KeyboardModifiers kShiftCtrlAlt = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool IsFormKey(int key) {
    return IsArrow(key) || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
           key == Qt::Key_Enter || key == Qt::Key_Escape;
}

}  // namespace

bool KeyboardRules::eventFilter(QObject* watched, QEvent* event) {
    // A key reaches the native window first and then the focused widget; the
    // rules act on the second delivery only.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != Form()) return false;
    return HandleKey(receiver, *static_cast<QKeyEvent*>(event));
}

bool KeyboardRules::HandleKey(QWidget* receiver, const QKeyEvent& key) {
    const int code = key.key();
    if (code == Qt::Key_F10 && (key.modifiers() & kShiftCtrlAlt) == Qt::ShiftModifier) {
        OpenContextMenu();
        return true;
    }
    if (!IsFormKey(code)) return false;

    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != Form()) focus = receiver;
    if (IsArrow(code) && qobject_cast<QLineEdit*>(focus) != nullptr)
        return false;  // the edit box moves its caret

    const Qt::KeyboardModifiers modifiers = key.modifiers() & kShiftCtrlAlt;
    if (modifiers & Qt::AltModifier) return true;

    switch (code) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            if (modifiers & Qt::ControlModifier) return true;
            const bool forward = code == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
            if (QWidget* next = NextControl(TabOrder(), focus, forward, Walk::TabStops))
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down: {
            const bool forward = code == Qt::Key_Right || code == Qt::Key_Down;
            if (QWidget* next = NextControl(TabOrder(), focus, forward, Walk::AllControls))
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The active button is the focused one; every key-down counts,
            // auto-repeat included.
            if (modifiers == Qt::NoModifier) {
                auto* button = qobject_cast<QPushButton*>(focus);
                if (button != nullptr && IndexOfControl(TabOrder(), button) >= 0) button->click();
            }
            return true;
        default:  // Esc
            return true;
    }
}

void KeyboardRules::OpenContextMenu() {
    // The Menu key reaches the window as a keyboard context menu request,
    // which the window hands to its focused control, placed at the caret.
    QWindow* window = Form()->windowHandle();
    if (window == nullptr) return;
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), window->mapToGlobal(QPoint()));
    QCoreApplication::sendEvent(window, &request);
}

}  // namespace ui
