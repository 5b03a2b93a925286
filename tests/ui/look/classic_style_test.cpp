// The classic style's edges at device pixel ratios above 1, drawn on images
// at many places and sizes of the part, so that the part's edges fall on
// whole and on half device pixels: every device pixel that one pixel of the
// part covers wholly has that pixel's colour as drawn at a ratio of 1.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <cmath>

#include "ui/look/classic_style.h"

namespace {

constexpr QSize kCanvas(24, 20);
constexpr QRgb kUnderneath = 0xff204060;

// Every role an edge is drawn in a colour of its own, so that a line taken
// from its neighbour shows.
QPalette EdgePalette() {
    QPalette palette;
    // clang-format off
    const struct { QPalette::ColorRole role; QRgb rgb; } roles[] = {
        {QPalette::Button, 0xffc0c0c0},   {QPalette::Window, 0xffc8c8c8}, {QPalette::Base, 0xfffffff0},
        {QPalette::Light, 0xffffff00},    {QPalette::Midlight, 0xff00ff00}, {QPalette::Mid, 0xff008080},
        {QPalette::Dark, 0xff800000},     {QPalette::Shadow, 0xff000080},  {QPalette::WindowText, 0xff400040},
        {QPalette::ButtonText, 0xff404000},
    };
    // clang-format on
    for (const auto& [role, rgb] : roles) palette.setColor(role, QColor::fromRgb(rgb));
    return palette;
}

QImage Drawn(const ui::ClassicStyle& style, QStyle::PrimitiveElement element, const QStyleOption& option,
             qreal ratio) {
    QImage image(QSize(int(std::ceil(kCanvas.width() * ratio)), int(std::ceil(kCanvas.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(kUnderneath);
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter, nullptr);
    return image;
}

// Device pixels that differ from the part drawn at ratio 1, counted over the
// device pixels each of its pixels covers wholly.
int WrongPixels(const QImage& unscaled, const QImage& scaled, QRect part, qreal ratio) {
    int wrong = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            for (int dy = int(std::ceil(y * ratio)); dy < int(std::floor((y + 1) * ratio)); ++dy)
                for (int dx = int(std::ceil(x * ratio)); dx < int(std::floor((x + 1) * ratio)); ++dx)
                    wrong += scaled.pixel(dx, dy) != unscaled.pixel(x, y);
    return wrong;
}

TEST(ClassicStyle, MagnifiesEdgesWholeWhereverThePartLies) {
    const ui::ClassicStyle style;
    const struct {
        QStyle::PrimitiveElement element;
        QStyle::State state;
        const char* name;
    } elements[] = {
        {QStyle::PE_FrameLineEdit, QStyle::State_Sunken, "sunken edit frame"},
        {QStyle::PE_PanelButtonCommand, QStyle::State_Raised, "raised button"},
        {QStyle::PE_PanelButtonCommand, QStyle::State_Sunken, "pressed button"},
        {QStyle::PE_FrameDefaultButton, QStyle::State_None, "default button's frame"},
        {QStyle::PE_FrameGroupBox, QStyle::State_None, "group frame"},
    };
    for (const qreal ratio : {1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
        for (const auto& [element, state, name] : elements)
            for (int left = 0; left < 4; ++left)
                for (int width = 9; width < 13; ++width) {
                    QStyleOptionFrame option;
                    option.palette = EdgePalette();
                    option.state = QStyle::State_Enabled | state;
                    option.lineWidth = 2;
                    option.midLineWidth = 0;
                    option.rect = QRect(left + 1, left, width, width - 3);
                    const QImage unscaled = Drawn(style, element, option, 1.0);
                    const QImage scaled = Drawn(style, element, option, ratio);
                    EXPECT_EQ(WrongPixels(unscaled, scaled, option.rect, ratio), 0)
                        << name << " at " << option.rect.x() << "," << option.rect.y() << " " << width << "x"
                        << option.rect.height() << ", ratio " << ratio;
                }
}

}  // namespace
