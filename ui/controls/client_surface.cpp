#include "ui/controls/client_surface.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>

#include "ui/controls/label.h"
#include "ui/look/system_colors.h"

namespace ui {

ClientSurface::ClientSurface(QWidget* parent) : QWidget(parent) {}

void ClientSurface::AddLabel(const TLabel* label) { labels_.push_back(label); }

QSize ClientSurface::Extent() const {
    QRect extent;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden()) extent |= child->geometry();
    for (const TLabel* label : labels_) extent |= label->BoundsRect();
    return {std::max(0, extent.right() + 1), std::max(0, extent.bottom() + 1)};
}

void ClientSurface::FitToControls() { resize(Extent()); }

bool ClientSurface::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            if (auto* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
            break;
        case QEvent::LayoutRequest: FitToControls(); return true;
        default: break;
    }
    return QWidget::event(event);
}

bool ClientSurface::eventFilter(QObject* watched, QEvent* event) {
    // A windowed control that moves, changes size, shows or hides: the
    // surface fits itself to the controls again.
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched->parent() == this)
                QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
            break;
        default: break;
    }
    return false;
}

void ClientSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor face = ColorToRGB(TColor::clBtnFace);
    painter.fillRect(event->rect(), face);
    // The surface's own drawing stays in the area its windowed controls
    // leave free: a label beneath an edit box never shows, also where the
    // box's frame leaves pixels undrawn at a fractional or high scale.
    QRegion free(event->rect());
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) free -= child->geometry();
    painter.setClipRegion(free);
    for (const TLabel* label : labels_)
        if (free.intersects(label->BoundsRect())) label->Paint(painter, face);
}

}  // namespace ui
