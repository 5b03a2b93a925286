// TControl: what a form does with each control it builds from its layout,
// whatever the control's class: places it and gives it its font.
#pragma once

#include "ui/layout/layout_data.h"

class QFont;
class QRect;

namespace ui {

class TControl {
public:
    // The control's rectangle on the form's client surface.
    virtual void SetBounds(const QRect& bounds) = 0;
    // A font of the control's own, in the text colour `color`; a control of
    // the form's font gets none and follows the form's.
    virtual void SetFont(const QFont& font, TColor color) = 0;

protected:
    TControl() = default;
    ~TControl() = default;
};

}  // namespace ui
