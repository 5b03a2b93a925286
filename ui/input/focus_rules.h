// The form's focus rules and its active button.
#pragma once

#include <QPointer>

#include "ui/input/form_event_filter.h"

class QWidget;

namespace ui {

// On behalf of its form:
// - the first activation puts the focus on the first tab stop; later
//   activations give it back to the control that last held it. Qt keeps that
//   control as the form's focus widget, but forgets it when the control is
//   disabled with the form (as while a failure box is open); the rules then
//   give the focus back themselves, on activation or when the form is enabled;
// - an edit box entered in any way but a left mouse press selects all its
//   text, and drops its selection when the focus leaves (a context menu aside);
// - the focused button is the active one and shows the default-button look,
//   no button does while the focus is elsewhere;
// - a left press on a button that did not receive the focus is dropped.
class FocusRules : public FormEventFilter {
    Q_OBJECT
public:
    using FormEventFilter::FormEventFilter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RestoreFocus();
    void OnFocusIn(QWidget* widget, Qt::FocusReason reason);
    void OnFocusOut(QWidget* widget, Qt::FocusReason reason);
    bool DropsPress(QWidget* widget) const;

    QPointer<QWidget> last_focus_;  // the control that last held the focus
};

}  // namespace ui
