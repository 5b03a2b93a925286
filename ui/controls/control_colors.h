// The colours of a windowed control, in system colours: its text (for the
// active and the inactive window; disabled text stays grey) and, for an edit
// box, its background in clWindow. They are the system colours' current
// values, applied again whenever the application palette changes.
#pragma once

#include <QPalette>

#include "ui/layout/layout_data.h"

class QEvent;
class QWidget;

namespace ui {

class ControlColors {
public:
    // The text colour goes to `text_role`, clWindow to `background_role`
    // unless that is NoRole.
    ControlColors(QWidget& control, QPalette::ColorRole text_role,
                  QPalette::ColorRole background_role = QPalette::NoRole);

    // The text's colour, applied at once.
    void SetTextColor(TColor color);
    void Apply();

    // Call from the control's event() once its base class has seen the event:
    // a new application palette reaches a control as its parent's palette
    // change, and the control takes the system colours' new values.
    void Follow(const QEvent& event);

private:
    QWidget& control_;
    QPalette::ColorRole text_role_;
    QPalette::ColorRole background_role_;
    TColor text_color_ = TColor::clWindowText;
    bool applying_ = false;
};

}  // namespace ui
