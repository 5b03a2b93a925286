// The form's keyboard rules: Tab, the arrow keys, Enter and Esc, seen before
// the focused control gets them.
#pragma once

#include <QObject>

#include "ui/input/tab_order.h"

class QKeyEvent;
class QWidget;

namespace ui {

// Installed as an application event filter, so it sees a key before the
// control it is meant for. An edit box keeps the arrow keys; every other use
// of these keys is the form's:
//   Tab / Shift+Tab   next / previous tab stop, cycling; Ctrl+Tab nothing;
//   Left, Up          previous control, Right, Down next one, tab stop or not;
//   Enter             clicks the focused button, only without Shift, Ctrl, Alt;
//   Esc               nothing; the form never closes on it.
// With Alt held the form does nothing with them. Space stays with the button.
class KeyboardRules : public QObject {
    Q_OBJECT
public:
    KeyboardRules(QWidget* form, TabOrderSource tab_order);
    ~KeyboardRules() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key was the form's (used up, the control never sees it).
    bool HandleKey(QWidget* receiver, const QKeyEvent& key);

    QWidget* form_;
    TabOrderSource tab_order_;
};

}  // namespace ui
