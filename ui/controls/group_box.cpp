#include "ui/controls/group_box.h"

#include <QPainter>

#include "ui/look/classic_look.h"
#include "ui/look/system_colors.h"

namespace ui {

namespace {

// A one-pixel outline through the columns left and right and the rows top and
// bottom, all four included.
void Outline(QPainter& painter, int left, int top, int right, int bottom, const QColor& color) {
    painter.fillRect(QRect(QPoint(left, top), QPoint(right, top)), color);
    painter.fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), color);
    painter.fillRect(QRect(QPoint(left, top), QPoint(left, bottom)), color);
    painter.fillRect(QRect(QPoint(right, top), QPoint(right, bottom)), color);
}

}  // namespace

TGroupBox::TGroupBox(QWidget* parent) : QWidget(parent) {
    // The keyboard rules may still move the focus here; mouse and Tab never do.
    setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::SetCaption(const QString& caption) {
    caption_ = caption;
    setAccessibleName(caption);
    update();
}

void TGroupBox::SetFont(const QFont& font, TColor color) {
    color_ = color;
    setFont(font);
    update();
}

void TGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor face = ColorToRGB(TColor::clBtnFace);
    const int w = width();
    const int h = height();
    const int half = TextHeight(font()) / 2;
    painter.fillRect(rect(), face);
    Outline(painter, 1, half, w - 1, h - 1, ColorToRGB(TColor::clBtnHighlight));
    Outline(painter, 0, half - 1, w - 2, h - 2, ColorToRGB(TColor::clBtnShadow));
    const QRect caption(QPoint(8, 0), CaptionExtent(font(), caption_));
    painter.fillRect(caption, face);
    painter.setPen(ColorToRGB(color_));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | kCaptionFlags, caption_);
}

}  // namespace ui
