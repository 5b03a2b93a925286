#include "ui/controls/label.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include "ui/look/classic_look.h"

namespace ui {

// Until it gets a font of its own, a label measures in its surface's.
TLabel::TLabel(QWidget* surface) : QObject(surface), surface_(surface), font_(surface->font()) {}

void TLabel::SetCaption(const QString& caption) {
    caption_ = caption;
    AutoSize();
}

void TLabel::SetFont(const QFont& font, TColor color) {
    font_ = font;
    color_ = color;
    AutoSize();
}

void TLabel::SetBounds(const QRect& bounds) {
    if (bounds == bounds_) return;
    Invalidate(bounds_);
    bounds_ = bounds;
    Invalidate(bounds_);
    // The surface fits itself to its controls again.
    QCoreApplication::postEvent(surface_, new QEvent(QEvent::LayoutRequest));
}

void TLabel::AutoSize() { SetBounds(QRect(bounds_.topLeft(), CaptionExtent(font_, caption_))); }

void TLabel::Invalidate(const QRect& area) const {
    if (!area.isEmpty()) surface_->update(area);
}

void TLabel::Paint(QPainter& painter, const QColor& background) const {
    painter.fillRect(bounds_, background);
    painter.setFont(font_);
    painter.setPen(ColorToRGB(color_));
    painter.drawText(bounds_, Qt::AlignLeft | Qt::AlignTop | kCaptionFlags, caption_);
}

}  // namespace ui
