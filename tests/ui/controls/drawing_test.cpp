// What the controls draw on the window: the group frame's etched outlines
// and its caption, the large caption on the button face, and the labels
// beneath the edit boxes kept out of sight.
#include "tests/support/window_fixture.h"
#include "ui/look/classic_look.h"

namespace {

using ui::TColor;

class Drawing : public testing::Test {
protected:
    // A window that has not been shown: no focus, no caret.
    TForm1 form_;
    QImage Surface() { return form_.ClientSurface()->grab().toImage(); }
};

TEST_F(Drawing, GroupFrameIsTwoOutlinesOnTheirRowsAndColumns) {
    const QImage image = Surface();
    const QRgb face = Rgb(TColor::clBtnFace);
    const QRgb light = Rgb(TColor::clBtnHighlight);
    const QRgb dark = Rgb(TColor::clBtnShadow);
    ASSERT_NE(light, face);
    ASSERT_NE(dark, face);
    // GroupBox1 at (8, 88), 201 x 73; half the "0" is 6: rows 93/94 on top.
    const struct {
        int x, y;
        QRgb expected;
    } pixels[] = {
        // clang-format off
        {8, 120, dark},   {9, 120, light},  {10, 120, face},  {7, 120, face},   // left
        {207, 120, dark}, {208, 120, light}, {206, 120, face},                   // right
        {100, 159, dark}, {100, 160, light}, {100, 158, face}, {100, 161, face}, // bottom
        {12, 93, dark},   {12, 94, light},  {12, 92, face},   {12, 95, face},   // top, before the caption
        {180, 93, dark},  {180, 94, light},                                      // top, after it
        {8, 93, dark},    {207, 94, dark},  {9, 159, dark},   {8, 160, face},   // corners
        {208, 93, face},  {208, 160, light}, {207, 160, light},
        // clang-format on
    };
    for (const auto& p : pixels)
        EXPECT_EQ(image.pixel(p.x, p.y), p.expected) << "(" << p.x << ", " << p.y << ")";
}

TEST_F(Drawing, GroupCaptionInterruptsTheFrameOverExactlyItsExtent) {
    const QImage image = Surface();
    const QRgb dark = Rgb(TColor::clBtnShadow);
    const QRgb light = Rgb(TColor::clBtnHighlight);
    const QSize caption = ui::CaptionExtent(form_.GroupBox1->font(), form_.GroupBox1->Caption());
    const int first = 8 + 8, end = first + caption.width();
    EXPECT_EQ(image.pixel(first - 1, 93), dark);
    EXPECT_EQ(image.pixel(first - 1, 94), light);
    EXPECT_EQ(image.pixel(end, 93), dark);
    EXPECT_EQ(image.pixel(end, 94), light);
    int frame_pixels = 0;
    for (int x = first; x < end; ++x)
        frame_pixels += (image.pixel(x, 93) == dark) + (image.pixel(x, 94) == light);
    EXPECT_LT(frame_pixels, caption.width() / 4);
}

TEST_F(Drawing, LargeCaptionStandsOnButtonFace) {
    const QImage image = Surface();
    const QRect label = form_.Label3->BoundsRect();
    const QRgb face = Rgb(TColor::clBtnFace);
    const QColor text = ui::ColorToRGB(TColor::clWindowText);
    int text_pixels = 0, other = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.rgb() == face) continue;
            // Glyph pixels run from the face colour towards the text colour.
            if (qAbs(c.lightness() - text.lightness()) < 40)
                ++text_pixels;
            else
                ++other;
        }
    EXPECT_GT(text_pixels, 500);
    for (int x = label.left(); x <= label.right(); ++x) EXPECT_EQ(image.pixel(x, label.top()), face) << x;
    EXPECT_EQ(image.pixel(label.left() - 1, label.center().y()), face);
    EXPECT_EQ(image.pixel(label.right() + 1, label.center().y()), face);
    (void)other;
}

TEST_F(Drawing, LabelsUnderTheOperandBoxesNeverShowThrough) {
    form_.Edit2->setText(QStringLiteral("12345678901234567890"));  // a box that holds text, too
    const QImage image = Surface();
    const QRgb window = Rgb(TColor::clWindow);
    const std::pair<ui::TEdit*, ui::TLabel*> covered[] = {{form_.Edit1, form_.Label1},
                                                          {form_.Edit2, form_.Label2}};
    for (const auto& [edit, label] : covered) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const QRect box = edit->geometry();
        ASSERT_TRUE(box.contains(label->BoundsRect()));
        // The window shows exactly what the box draws by itself.
        EXPECT_EQ(image.copy(box), edit->grab().toImage().convertToFormat(image.format()));
    }
    // An empty box is clWindow inside its sunken edge, Label1's place included.
    const QRect inside = form_.Edit1->geometry().adjusted(2, 2, -2, -2);
    int other = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) other += image.pixel(x, y) != window;
    EXPECT_EQ(other, 0);
}

}  // namespace
