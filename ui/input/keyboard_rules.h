// The form's keyboard rules: Tab, the arrow keys, Enter and Esc, seen before
// the focused control gets them.
#pragma once

#include "ui/input/form_event_filter.h"

class QKeyEvent;
class QWidget;

namespace ui {

// An edit box keeps the arrow keys; every other use of these keys is the
// form's:
//   Tab / Shift+Tab   next / previous tab stop, cycling; Ctrl+Tab nothing;
//   Left, Up          previous control, Right, Down next one, tab stop or not;
//   Enter             clicks the focused button, only without Shift, Ctrl, Alt;
//   Esc               nothing; the form never closes on it.
// With Alt held the form does nothing with them. Space stays with the button.
// Shift+F10 opens the focused control's context menu, as the Menu key does.
class KeyboardRules : public FormEventFilter {
    Q_OBJECT
public:
    using FormEventFilter::FormEventFilter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key was the form's (used up, the control never sees it).
    bool HandleKey(QWidget* receiver, const QKeyEvent& key);
    void OpenContextMenu();
};

}  // namespace ui
