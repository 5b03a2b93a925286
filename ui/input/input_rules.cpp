#include "ui/input/input_rules.h"

#include "ui/input/caret_idle.h"
#include "ui/input/focus_rules.h"
#include "ui/input/keyboard_rules.h"

namespace ui {

void InstallInputRules(QWidget& form, TabOrderSource tab_order) {
    // All three are children of the form and go with it.
    new KeyboardRules(&form, tab_order);
    new FocusRules(&form, std::move(tab_order));
    new CaretIdle(&form);
}

}  // namespace ui
