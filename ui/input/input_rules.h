// Installs the keyboard rules, focus rules and idle caret on a form.
#pragma once

#include <QWidget>

#include "ui/input/tab_order.h"

namespace ui {

// The rules ask `tab_order` for the form's controls at every use.
void InstallInputRules(QWidget& form, TabOrderSource tab_order);

// For a form that lists its windowed controls through TabOrderList().
template <class Form>
void InstallInputRules(Form& form) {
    InstallInputRules(static_cast<QWidget&>(form),
                      [&form]() -> const std::vector<FocusStop>& { return form.TabOrderList(); });
}

}  // namespace ui
