#include "ui/look/classic_style.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

// The source pixel each device pixel of a row or a column takes: the one its
// centre lies in, -1 where that is outside the part's `count` pixels.
std::vector<int> SourceIndices(int first_device, int device_count, qreal scale, qreal offset,
                               int first_source, int count) {
    std::vector<int> indices(std::size_t(device_count), -1);
    for (int i = 0; i < device_count; ++i) {
        const int source = int(std::floor((first_device + i + 0.5 - offset) / scale)) - first_source;
        if (source >= 0 && source < count) indices[std::size_t(i)] = source;
    }
    return indices;
}

// The part's unscaled image magnified to the device pixels `device` covers,
// through `to_device` (a scale and a translation): every device pixel whose
// centre lies outside the part stays clear.
QImage Magnified(const QImage& unscaled, const QRect& part, const QTransform& to_device,
                 const QRect& device) {
    const std::vector<int> columns = SourceIndices(device.left(), device.width(), to_device.m11(),
                                                   to_device.dx(), part.left(), unscaled.width());
    const std::vector<int> rows = SourceIndices(device.top(), device.height(), to_device.m22(),
                                                to_device.dy(), part.top(), unscaled.height());
    QImage magnified(device.size(), QImage::Format_ARGB32_Premultiplied);
    magnified.fill(Qt::transparent);
    for (int y = 0; y < device.height(); ++y) {
        if (rows[std::size_t(y)] < 0) continue;
        const auto* source = reinterpret_cast<const QRgb*>(unscaled.constScanLine(rows[std::size_t(y)]));
        auto* target = reinterpret_cast<QRgb*>(magnified.scanLine(y));
        for (int x = 0; x < device.width(); ++x)
            if (columns[std::size_t(x)] >= 0) target[x] = source[columns[std::size_t(x)]];
    }
    return magnified;
}

}  // namespace

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QTransform to_device = painter->deviceTransform();
    if (ratio == 1.0 || !IsEdge(element) || option->rect.isEmpty() ||
        to_device.type() > QTransform::TxScale) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Drawn at ratio 1 on a clear image of the part's size, in the painter's
    // colours, then magnified here and laid down one image pixel per device
    // pixel. The painter's own scaling is not used for it: which source
    // column a device column near a fractional edge takes is its own choice
    // and differs between Qt versions.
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
    const QRect device = to_device.mapRect(QRectF(option->rect)).toAlignedRect();
    const QImage magnified = Magnified(unscaled, option->rect, to_device, device);
    painter->save();
    // In device coordinates: the world transform undoes the rest of the
    // painter's way to the device.
    painter->setWorldTransform(to_device.inverted() * painter->worldTransform());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(device.topLeft(), magnified);
    painter->restore();
}

}  // namespace ui
