// The real window on a 120 dpi screen: DejaVu Sans Condensed at 14 pixels has
// a "0" 16 pixels high, so the window is built as in the worked example of the
// scaling rule, keeps its outer size, and comes up with both scroll bars.
#include <QFontInfo>
#include <QScreen>

#include "tests/support/window_fixture.h"

namespace {

TEST_F(WindowTest, At120DpiTheControlsGrowAndTheWindowKeepsItsSize) {
    ASSERT_EQ(qRound(Form().screen()->logicalDotsPerInchY()), 120);
    EXPECT_EQ(Form().frameGeometry(), QRect(192, 124, 231, 290));
    EXPECT_EQ(QFontInfo(Form().font()).pixelSize(), 14);
    EXPECT_EQ(QFontInfo(Form().GroupBox1->font()).pixelSize(), 14);
    const struct {
        QWidget* control;
        QRect bounds;
        int pixel_size;
    } windowed[] = {
        {Form().Edit1, {10, 10, 247, 34}, 23},    {Form().Edit2, {10, 59, 247, 34}, 23},
        {Form().Edit3, {39, 256, 189, 34}, 23},   {Form().Button1, {20, 138, 50, 40}, 23},
        {Form().Button2, {79, 138, 50, 40}, 23},  {Form().Button3, {138, 138, 50, 40}, 23},
        {Form().Button4, {197, 138, 50, 40}, 23}, {Form().GroupBox1, {10, 108, 247, 90}, 14},
    };
    for (const auto& c : windowed) {
        EXPECT_EQ(c.control->geometry(), c.bounds) << c.control->objectName().toStdString();
        EXPECT_EQ(QFontInfo(c.control->font()).pixelSize(), c.pixel_size)
            << c.control->objectName().toStdString();
    }
    // Labels: scaled corner, size from the rescaled fonts.
    EXPECT_EQ(Form().Label1->BoundsRect().topLeft(), QPoint(10, 20));
    EXPECT_EQ(Form().Label3->BoundsRect().topLeft(), QPoint(39, 207));
    EXPECT_EQ(QFontInfo(Form().Label1->Font()).pixelSize(), 15);
    EXPECT_EQ(QFontInfo(Form().Label2->Font()).pixelSize(), 15);
    EXPECT_EQ(QFontInfo(Form().Label3->Font()).pixelSize(), 38);

    EXPECT_EQ(Form().ControlsExtent(), QSize(257, 290));
    EXPECT_TRUE(HorizontalBar()->isVisible());
    EXPECT_TRUE(VerticalBar()->isVisible());
}

}  // namespace
