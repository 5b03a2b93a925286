// ClientArea: a form's scrolling client area, which holds its ClientSurface.
// An arrow click scrolls 8 pixels, a dragged thumb moves the view when it is
// released, and a control that takes the focus in any way is scrolled into
// view by the smallest move.
#pragma once

#include <QScrollArea>

#include "ui/controls/client_surface.h"

namespace ui {

class ClientArea : public QScrollArea {
public:
    explicit ClientArea(QWidget* form);

    ClientSurface* Surface() const { return surface_; }

    // Scrolls by the smallest move that shows `control`, a widget on the
    // surface; a control larger than the view gets its left or top edge shown.
    void ScrollInView(QWidget* control);

protected:
    // QScrollArea scrolls a control that Tab focuses into view with margins
    // of its own; ScrollInView does that instead, for every way the focus
    // arrives.
    bool focusNextPrevChild(bool next) override;

private:
    ClientSurface* surface_;
};

}  // namespace ui
