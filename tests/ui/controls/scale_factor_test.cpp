// The window drawn whole at a scale factor (QT_SCALE_FACTOR, one
// registration per factor), judged in the device pixels of its grabbed
// image, which is also saved: the edit boxes' insides clean, their edges and
// the buttons' the unscaled ones magnified, the etched frame's two lines
// there, no caption cut.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/Unit1.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/label.h"
#include "ui/look/classic_look.h"
#include "ui/look/system_colors.h"

namespace {

class ScaleTest : public testing::Test {
protected:
    void SetUp() override {
        factor_ = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        ASSERT_GT(factor_, 1.0) << "QT_SCALE_FACTOR names no factor above 1";
        form_ = std::make_unique<TForm1>();
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        form_->Button1->setFocus();  // no caret in the boxes
        QApplication::processEvents();
        const QPixmap grab = form_->grab();
        ASSERT_DOUBLE_EQ(grab.devicePixelRatio(), factor_);
        image_ = grab.toImage();
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        image_.save(QStringLiteral(SCREENSHOT_DIR "/factor-%1.png").arg(factor_));
    }

    // The device pixels a rectangle of the form covers, wholly.
    QRect Device(QRect logical) const {
        const int left = int(std::ceil(logical.left() * factor_));
        const int top = int(std::ceil(logical.top() * factor_));
        const int right = int(std::floor((logical.right() + 1) * factor_)) - 1;
        const int bottom = int(std::floor((logical.bottom() + 1) * factor_)) - 1;
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }
    QRect OnForm(const QWidget* control, QRect rect) const {
        return rect.translated(control->mapTo(form_.get(), QPoint(0, 0)));
    }
    // Pixels of `area` that differ from `colour` (by more than the scaled
    // raster's rounding of a channel, 2 of 255).
    int Stray(QRect area, QColor colour) const {
        int stray = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor seen = image_.pixelColor(x, y);
                stray += std::abs(seen.red() - colour.red()) > 2 ||
                         std::abs(seen.green() - colour.green()) > 2 ||
                         std::abs(seen.blue() - colour.blue()) > 2;
            }
        return stray;
    }
    bool Has(QRect area, QColor colour) const { return Stray(area, colour) < area.width() * area.height(); }

    double factor_ = 0;
    std::unique_ptr<TForm1> form_;
    QImage image_;
};

TEST_F(ScaleTest, TheEmptyBoxesAreCleanInside) {
    const QColor base = ui::ColorToRGB(ui::TColor::clWindow);
    for (const ui::TEdit* box : {form_->Edit1, form_->Edit2, form_->Edit3}) {
        // Inside the two-pixel sunken edge: the box's own background.
        const QRect inside = Device(OnForm(box, box->rect().adjusted(2, 2, -2, -2)));
        EXPECT_EQ(Stray(inside, base), 0) << box->objectName().toStdString() << " at factor " << factor_;
        // Within the edge too, where the labels beneath the boxes lie: nothing
        // as dark as text (the edge's own lines are mid-grey).
        const QRect whole = Device(OnForm(box, box->rect()));
        int dark = 0;
        for (int y = whole.top(); y <= whole.bottom(); ++y)
            for (int x = whole.left(); x <= whole.right(); ++x) {
                const QColor seen = image_.pixelColor(x, y);
                dark += std::max({seen.red(), seen.green(), seen.blue()}) < 96;
            }
        EXPECT_EQ(dark, 0) << box->objectName().toStdString() << " shows dark pixels at factor " << factor_;
    }
}

// Every pixel of a box's or a button's edge (and of the focus mark inside
// the focused button) covers, wholly, only device pixels of its own colour:
// the edges are those of the window drawn unscaled, magnified, with no ring
// of another colour inside them.
TEST_F(ScaleTest, TheEdgesAreTheUnscaledEdgesMagnified) {
    QImage unscaled(form_->size(), QImage::Format_RGB32);
    unscaled.setDevicePixelRatio(1);
    form_->render(&unscaled);
    unscaled.save(QStringLiteral(SCREENSHOT_DIR "/factor-%1-unscaled.png").arg(factor_));
    const struct {
        const QWidget* control;
        int edge;  // how deep the edge reaches in
    } controls[] = {
        {form_->Edit1, 2},   {form_->Edit2, 2},   {form_->Edit3, 2},   {form_->Button1, 4},
        {form_->Button2, 2}, {form_->Button3, 2}, {form_->Button4, 2},
    };
    for (const auto& [control, edge] : controls) {
        const QRect bounds = OnForm(control, control->rect());
        const QRect inside = bounds.adjusted(edge, edge, -edge, -edge);
        int pixels = 0, wrong = 0;
        for (int y = bounds.top(); y <= bounds.bottom(); ++y)
            for (int x = bounds.left(); x <= bounds.right(); ++x) {
                if (inside.contains(x, y)) continue;
                const QRect device = Device(QRect(x, y, 1, 1));
                if (device.isEmpty()) continue;
                const QColor expected = unscaled.pixelColor(x, y);
                pixels += device.width() * device.height();
                wrong += Stray(device, expected);
            }
        EXPECT_GT(pixels, 0);
        EXPECT_EQ(wrong, 0) << control->objectName().toStdString() << ": " << wrong << " of " << pixels
                            << " device pixels of its edge differ at factor " << factor_;
    }
}

TEST_F(ScaleTest, TheEtchedFrameHasItsTwoLines) {
    const ui::TGroupBox* box = form_->GroupBox1;
    const QColor light = ui::ColorToRGB(ui::TColor::clBtnHighlight);
    const QColor shadow = ui::ColorToRGB(ui::TColor::clBtnShadow);
    const int h = box->height();
    // The bottom rows (shadow above highlight) and the left columns (shadow
    // left of highlight), away from the corners and the buttons.
    const QRect bottom_shadow = Device(OnForm(box, QRect(20, h - 2, 20, 1)));
    const QRect bottom_light = Device(OnForm(box, QRect(20, h - 1, 20, 1)));
    const QRect left_shadow = Device(OnForm(box, QRect(0, h / 2 + 8, 1, 6)));
    const QRect left_light = Device(OnForm(box, QRect(1, h / 2 + 8, 1, 6)));
    EXPECT_EQ(Stray(bottom_shadow, shadow), 0) << "factor " << factor_;
    EXPECT_EQ(Stray(bottom_light, light), 0) << "factor " << factor_;
    EXPECT_EQ(Stray(left_shadow, shadow), 0) << "factor " << factor_;
    EXPECT_EQ(Stray(left_light, light), 0) << "factor " << factor_;
}

// The ink of a caption drawn alone, unclipped, from the top-left corner of a
// large image at the form's scale: its bounding box in device pixels.
QRect InkOf(const QString& caption, const QFont& font, double factor) {
    QImage image(QSize(600, 200) * factor, QImage::Format_RGB32);
    image.setDevicePixelRatio(factor);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 600, 200), Qt::AlignLeft | Qt::AlignTop | ui::kCaptionFlags, caption);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST_F(ScaleTest, NoCaptionIsCut) {
    // A caption is whole when all of its ink fits the extent it is drawn in.
    auto expect_whole = [&](const QString& caption, const QFont& font, QSize extent) {
        const QRect ink = InkOf(caption, font, factor_);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_LE(ink.right(), int(std::floor(extent.width() * factor_)) - 1)
            << caption.toStdString() << " is cut on the right at factor " << factor_;
        EXPECT_LE(ink.bottom(), int(std::floor(extent.height() * factor_)) - 1)
            << caption.toStdString() << " is cut at the bottom at factor " << factor_;
    };
    for (const ui::TLabel* label : {form_->Label1, form_->Label2, form_->Label3})
        expect_whole(label->Caption(), label->Font(), label->BoundsRect().size());
    const QFont group_font = form_->GroupBox1->font();
    expect_whole(form_->GroupBox1->Caption(), group_font,
                 ui::CaptionExtent(group_font, form_->GroupBox1->Caption()));
    // And the Result caption shows, inside the window.
    const QRect result = Device(
        form_->Label3->BoundsRect().translated(form_->ClientSurface()->mapTo(form_.get(), QPoint(0, 0))));
    EXPECT_GT(Stray(result, ui::ColorToRGB(ui::TColor::clBtnFace)), 0);
    for (const ui::TButton* button : {form_->Button1, form_->Button2, form_->Button3, form_->Button4})
        EXPECT_TRUE(Has(Device(OnForm(button, button->rect().adjusted(3, 3, -3, -3))), QColor(255, 0, 0)))
            << button->text().toStdString() << " has no red caption at factor " << factor_;
}

}  // namespace
