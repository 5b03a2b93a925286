#include "ui/input/focus_rules.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace ui {

bool FocusRules::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::WindowActivate:
        case QEvent::EnabledChange:
            if (widget == Form()) RestoreFocus();
            return false;
        case QEvent::FocusIn:
            if (widget->window() == Form()) OnFocusIn(widget, static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::FocusOut:
            if (widget->window() == Form()) OnFocusOut(widget, static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                   widget->window() == Form() && DropsPress(widget);
        default: return false;
    }
}

void FocusRules::RestoreFocus() {
    // Qt hands the focus to the form's focus widget right after activation;
    // the rules step in only where it has none.
    if (!Form()->isActiveWindow() || !Form()->isEnabled() || Form()->focusWidget() != nullptr) return;
    QWidget* target = last_focus_;
    if (!CanTakeFocus(target)) target = NextControl(TabOrder(), nullptr, true, Walk::TabStops);
    if (target != nullptr) target->setFocus(Qt::ActiveWindowFocusReason);
}

void FocusRules::OnFocusIn(QWidget* widget, Qt::FocusReason reason) {
    const std::vector<FocusStop>& stops = TabOrder();
    if (IndexOfControl(stops, widget) >= 0) last_focus_ = widget;
    // The active button follows the focus: the focused button, or none.
    for (const FocusStop& stop : stops) {
        if (auto* button = qobject_cast<QPushButton*>(stop.control)) button->setDefault(button == widget);
    }
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (edit == nullptr || reason == Qt::PopupFocusReason) return;
    // Qt reports the press that moves the focus before the widget sees it;
    // the buttons held tell a left press from any other.
    const bool left_press =
        reason == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
    if (!left_press) edit->selectAll();
}

void FocusRules::OnFocusOut(QWidget* widget, Qt::FocusReason reason) {
    // A context menu works on the selection, so it keeps it.
    if (reason == Qt::PopupFocusReason) return;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->deselect();
}

bool FocusRules::DropsPress(QWidget* widget) const {
    auto* button = qobject_cast<QPushButton*>(widget);
    if (button == nullptr || IndexOfControl(TabOrder(), button) < 0) return false;
    // Qt moves the focus before it delivers the press. In a window that is
    // not active yet the button only becomes the window's focus widget, which
    // counts as arrived: the activation that follows gives it the focus.
    return Form()->focusWidget() != button;
}

}  // namespace ui
