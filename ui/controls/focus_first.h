// A box that takes the focus moves its caret and selection (the focus rules
// select its text) before Qt tells the focus. Orca takes a caret move in the
// box that has the focus for the focus's arrival, unspoken, and then passes
// over the focus event that follows: the box is not announced. Between a
// box's focus-in and the telling of its focus, its caret and selection
// events are therefore held back, and told, as they then stand, right after
// the focus.
#pragma once

#include <QObject>
#include <QPointer>

class QAccessibleEvent;
class QLineEdit;

namespace ui {

class FocusFirst : public QObject {
public:
    // From now on the focus of a box is told first. Accessibility events go
    // on to the update handler installed before (also when called again
    // after another was installed), else to the platform.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusFirst();
    static void Update(QAccessibleEvent* event);
    static void Pass(QAccessibleEvent* event);
    QPointer<QLineEdit> told_;  // the box whose focus was told last, while it keeps the focus
    QPointer<QLineEdit> held_;  // the box whose caret events wait for its focus
};

}  // namespace ui
