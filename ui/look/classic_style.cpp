#include "ui/look/classic_style.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <array>

namespace ui {

namespace {

// The parts drawn of one-pixel lines and patterns: the edit box's panel and
// sunken edge, the push button's faces, the default button's frame, the
// focus mark and the frames of menus and panels.
// clang-format off
constexpr std::array kEdgeElements = {
    QStyle::PE_Frame,              QStyle::PE_FrameLineEdit,      QStyle::PE_PanelLineEdit,
    QStyle::PE_PanelButtonCommand, QStyle::PE_PanelButtonBevel,   QStyle::PE_FrameButtonBevel,
    QStyle::PE_FrameDefaultButton, QStyle::PE_FrameFocusRect,     QStyle::PE_FrameMenu,
    QStyle::PE_PanelMenu,          QStyle::PE_FrameWindow,        QStyle::PE_FrameGroupBox,
};
// clang-format on

bool IsEdge(QStyle::PrimitiveElement element) {
    return std::find(kEdgeElements.begin(), kEdgeElements.end(), element) != kEdgeElements.end();
}

}  // namespace

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    if (ratio == 1.0 || !IsEdge(element) || option->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Drawn at ratio 1 on a clear image of the part's size, in the painter's
    // colours, then laid over the part's rectangle pixel for pixel: each
    // pixel of the image covers ratio x ratio device pixels.
    QImage unscaled(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
    unscaled.fill(Qt::transparent);
    {
        QPainter at_one(&unscaled);
        at_one.setPen(painter->pen());
        at_one.setBrush(painter->brush());
        at_one.setBackground(painter->background());
        at_one.setFont(painter->font());
        at_one.translate(-option->rect.topLeft());
        QProxyStyle::drawPrimitive(element, option, &at_one, widget);
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(option->rect, unscaled);
    painter->restore();
}

}  // namespace ui
