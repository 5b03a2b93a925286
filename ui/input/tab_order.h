// Walking a form's windowed controls in tab order.
#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace ui {

// One windowed control of a form, in tab order.
struct FocusStop {
    QWidget* control;
    bool tab_stop;  // reached by Tab; a control that is not is still reached by the arrows
};

// Reads a form's current tab order; asked at every use, so a form may fill
// its list after the rules are installed. The list belongs to the form.
using TabOrderSource = std::function<const std::vector<FocusStop>&()>;

enum class Walk { TabStops, AllControls };

// A control can take the focus while it and all its parents are visible and enabled.
bool CanTakeFocus(const QWidget* control);

// The entry holding `widget` (the control itself or a widget inside it), or -1.
int IndexOfControl(const std::vector<FocusStop>& stops, const QWidget* widget);

// The control after (forward) or before `current` that can take the focus,
// cycling; `current` may be outside the list (the walk then starts at an end).
// Null when no control qualifies.
QWidget* NextControl(const std::vector<FocusStop>& stops, const QWidget* current, bool forward, Walk walk);

}  // namespace ui
