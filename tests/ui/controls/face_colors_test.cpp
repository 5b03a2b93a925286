// The window drawn on faces of many colours, judged in its grabbed image,
// which is also saved: the buttons' red captions readable on each face, and
// in the dark scheme the boxes' sunken edges standing out from the face.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QTest>
#include <memory>

#include "app/Unit1.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/look/contrast.h"
#include "ui/look/system_colors.h"

namespace {

using ui::ContrastRatio;

class FaceColors : public testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<TForm1>();
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override {
        form_.reset();
        ui::ApplyColorScheme(ui::ColorScheme::Light);
    }

    // The window on the light scheme's palette with another button face.
    void ApplyFace(QRgb face) {
        QPalette palette = ui::SchemePalette(ui::ColorScheme::Light);
        palette.setColor(QPalette::Button, QColor::fromRgb(face));
        ui::ApplyDesktopPalette(palette);
    }
    // The window as drawn now, without a caret or a focus mark on a button
    // (the focus is in the first box, its caret in its idle phase or not),
    // saved as `name`.
    QImage Grab(const QString& name) {
        form_->Edit1->setFocus();
        QApplication::processEvents();
        const QImage image = form_->grab().toImage();
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        image.save(QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name));
        return image;
    }
    QRect OnForm(const QWidget* control) const {
        return QRect(control->mapTo(form_.get(), QPoint(0, 0)), control->size());
    }

    std::unique_ptr<TForm1> form_;
};

// The caption's own colour inside a button: the commonest colour that is
// not the face (the glyphs' full coverage; their edges blend towards the
// face, each pixel to a shade of its own), and how many pixels have it.
struct Ink {
    QColor colour;
    int pixels = 0;
};
Ink CaptionInk(const QImage& image, QRect button, QRgb face) {
    const QRect inside = button.adjusted(4, 4, -4, -4);  // within the edges and the default frame
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != face) ++counts[image.pixel(x, y)];
    Ink ink;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > ink.pixels) ink = {QColor::fromRgb(it.key()), it.value()};
    return ink;
}

// Large text, 14 pt bold, stands 3:1 from its face. Pure red stays where it
// does; where it does not, the red is moved the shorter way, towards black
// on these faces. The faces darker than red keep their red, lightened to
// 4.5:1.
TEST_F(FaceColors, CaptionsAreReadableOnEveryFace) {
    // clang-format off
    const struct {
        const char* name;
        QRgb face;
        QRgb caption;
        double contrast;  // at least
    } cases[] = {
        {"grey-239",    0xffefefef, 0xffff0000, 3.0},  // Qt's own light face: 3.48:1
        {"white",       0xffffffff, 0xffff0000, 3.0},
        {"grey-212",    0xffd4d0c8, 0xffeb0000, 3.0},  // pure red 2.60:1
        {"grey-150",    0xff969696, 0xff990000, 3.0},  // pure red 1.35:1
        {"grey-128",    0xff808080, 0xff760000, 3.0},  // pure red 1.01:1
        {"pink",        0xffffaaaa, 0xffd60000, 3.0},  // pure red 2.21:1
        {"breeze-dark", 0xff31363b, 0xffff6f6f, 4.5},
        {"grey-100",    0xff646464, 0xffffd8d8, 4.5},
        {"red-200",     0xffc82828, 0xffffe1e1, 4.5},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyFace(c.face);
        const QImage image = Grab(QStringLiteral("caption-%1").arg(QLatin1String(c.name)));
        const QColor face = QColor::fromRgb(c.face);
        ASSERT_EQ(image.pixel(2, image.height() - 3), c.face) << "the window shows another face";
        for (const ui::TButton* button : {form_->Button1, form_->Button2, form_->Button3, form_->Button4}) {
            const Ink ink = CaptionInk(image, OnForm(button), c.face);
            EXPECT_GE(ContrastRatio(ink.colour, face), c.contrast)
                << button->text().toStdString() << " in " << ink.colour.name().toStdString();
            EXPECT_EQ(ink.colour.name().toStdString(), QColor::fromRgb(c.caption).name().toStdString())
                << button->text().toStdString();
            EXPECT_GE(ink.pixels, 6) << button->text().toStdString() << ": its strokes are not drawn";
        }
    }
}

// The dark scheme's sunken edges: each line of an edit box's two-pixel edge
// drawn in an edge colour (all but the inner bottom and right, drawn in the
// face's own colour in either scheme) stands 3:1 from the face around the
// box, and the edge still shows which way it is lit: the bottom and the
// right lighter than the top and the left.
TEST_F(FaceColors, DarkSunkenEdgesStandOutFromTheFace) {
    ui::ApplyColorScheme(ui::ColorScheme::Dark);
    const QImage image = Grab(QStringLiteral("edges-dark"));
    const QColor face = ui::ColorToRGB(ui::TColor::clBtnFace);
    ASSERT_EQ(image.pixelColor(2, image.height() - 3), face);
    for (const ui::TEdit* box : {form_->Edit1, form_->Edit2, form_->Edit3}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QRect r = OnForm(box);
        const int mid_x = r.center().x(), mid_y = r.center().y();
        const struct {
            const char* line;
            QPoint at;
        } lines[] = {
            {"outer top", {mid_x, r.top()}},       {"inner top", {mid_x, r.top() + 1}},
            {"outer left", {r.left(), mid_y}},     {"inner left", {r.left() + 1, mid_y}},
            {"outer bottom", {mid_x, r.bottom()}}, {"outer right", {r.right(), mid_y}},
        };
        for (const auto& [line, at] : lines) {
            const QColor seen = image.pixelColor(at);
            EXPECT_GE(ContrastRatio(seen, face), ui::kNonTextContrast)
                << line << " in " << seen.name().toStdString();
        }
        EXPECT_EQ(image.pixelColor(mid_x, r.bottom() - 1), face) << "inner bottom";
        EXPECT_EQ(image.pixelColor(r.right() - 1, mid_y), face) << "inner right";
        EXPECT_GT(ui::RelativeLuminance(image.pixelColor(mid_x, r.bottom())),
                  ui::RelativeLuminance(image.pixelColor(mid_x, r.top())));
        EXPECT_GT(ui::RelativeLuminance(image.pixelColor(r.right(), mid_y)),
                  ui::RelativeLuminance(image.pixelColor(r.left(), mid_y)));
    }
}

}  // namespace
