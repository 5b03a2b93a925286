/*
 * Finds where the focus goes next: a widget is mapped to its list entry, then the list is walked
 * as a ring until an entry qualifies.
 */
#include "ui/input/tab_order.h"

#include <QWidget>

namespace ui {

bool CanTakeFocus(const QWidget* control) {
    // isVisible() and isEnabled() already take the parents into account.
    return control != nullptr && control->isVisible() && control->isEnabled();
}

int IndexOfControl(const std::vector<FocusStop>& stops, const QWidget* widget) {
    if (widget == nullptr) return -1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const QWidget* control = stops[i].control;
        // isAncestorOf is false for the widget itself, hence the separate equality test.
        if (control == widget || (control != nullptr && control->isAncestorOf(widget)))
            return static_cast<int>(i);
    }
    return -1;
}

QWidget* NextControl(const std::vector<FocusStop>& stops, const QWidget* current, bool forward, Walk walk) {
    const int count = static_cast<int>(stops.size());
    if (count == 0) return nullptr;
    int index = IndexOfControl(stops, current);
    if (index < 0) index = forward ? count - 1 : 0;  // so the first step lands on an end
    // The last step comes back to the start, so a lone focusable control yields itself.
    for (int step = 1; step <= count; ++step) {
        // Remainders keep their sign: with 3 stops, one step back from 0 gives -1, then 2.
        const int at = ((index + (forward ? step : -step)) % count + count) % count;
        const FocusStop& stop = stops[at];
        if ((walk == Walk::AllControls || stop.tab_stop) && CanTakeFocus(stop.control)) return stop.control;
    }
    return nullptr;
}

}  // namespace ui
