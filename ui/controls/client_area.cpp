#include "ui/controls/client_area.h"

#include <QApplication>
#include <QScrollBar>

namespace ui {

namespace {

constexpr int kScrollArrowStep = 8;

// Where a view of `view_size` starting at `view_pos` must start so that the
// span [pos, pos + size) is shown after the smallest move; a span larger than
// the view gets its start shown.
int PositionToShow(int pos, int size, int view_pos, int view_size) {
    if (size > view_size || pos < view_pos) return pos;
    if (pos + size > view_pos + view_size) return pos + size - view_size;
    return view_pos;
}

}  // namespace

ClientArea::ClientArea(QWidget* form) : QScrollArea(form), surface_(new ClientSurface(this)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    setWidget(surface_);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(kScrollArrowStep);
        bar->setTracking(false);  // the view moves when a dragged thumb is released
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && surface_->isAncestorOf(now)) ScrollInView(now);
    });
}

void ClientArea::ScrollInView(QWidget* control) {
    const QRect target(control->mapTo(surface_, QPoint(0, 0)), control->size());
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const QSize view = viewport()->size();
    h->setValue(PositionToShow(target.left(), target.width(), h->value(), view.width()));
    v->setValue(PositionToShow(target.top(), target.height(), v->value(), view.height()));
}

bool ClientArea::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

}  // namespace ui
