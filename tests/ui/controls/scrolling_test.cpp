// The client area scrolls: bars exactly while the controls' extent does not
// fit, arrow and page steps, the thumb applied on release, nothing moving on a
// resize, and a focused control scrolled into view.
#include <QStyle>
#include <QStyleOptionSlider>

#include "tests/support/window_fixture.h"

namespace {

using ui::TColor;

// The bars depend on each other: a bar takes 16 pixels from the other direction, so showing one
// can bring on the second. At 225 x 237 the vertical bar leaves 225 - 16 = 209, just enough for
// the width, while at 224 it leaves 208 and both bars show.
TEST_F(WindowTest, ScrollBarsShowExactlyWhileTheExtentDoesNotFit) {
    // The table below is worked out from this extent and bar thickness, so the test stops here if
    // either differs.
    ASSERT_EQ(Form().ControlsExtent(), QSize(209, 238));
    ASSERT_EQ(Form().style()->pixelMetric(QStyle::PM_ScrollBarExtent), 16);
    const struct {
        int width, height;
        bool horizontal, vertical;
    } cases[] = {
        // clang-format off
        {209, 238, false, false}, {400, 400, false, false},
        {208, 400, true, false},  {400, 237, false, true},
        {225, 237, false, true},  // the vertical bar leaves 209
        {224, 237, true, true},   // ... or 208: the horizontal one follows
        {208, 254, true, false},  // the horizontal bar leaves 238
        {208, 253, true, true},
        {100, 100, true, true},
        // clang-format on
    };
    // The sizes are applied to one window in turn, so each case starts from the bars the previous
    // one left; the outcome must depend on the new size alone.
    for (const auto& c : cases) {
        ResizeClientArea(c.width, c.height);
        EXPECT_EQ(HorizontalBar()->isVisible(), c.horizontal) << c.width << " x " << c.height;
        EXPECT_EQ(VerticalBar()->isVisible(), c.vertical) << c.width << " x " << c.height;
    }
}

TEST_F(WindowTest, ResizingMovesNothingAndShowsButtonFaceBeyondTheExtent) {
    std::vector<QRect> before;
    // The search is recursive, so nested controls are recorded too, each with its geometry
    // relative to its own parent.
    for (QWidget* w : Form().ClientSurface()->findChildren<QWidget*>()) before.push_back(w->geometry());
    const QRect label = Form().Label3->BoundsRect();
    for (const QSize size : {QSize(400, 380), QSize(150, 120), QSize(231, 290)}) {
        ResizeClientArea(size.width(), size.height());
        // Widgets are matched with their recorded geometry by position in the list, which holds as
        // long as resizing neither adds, removes nor reorders children.
        std::size_t i = 0;
        for (QWidget* w : Form().ClientSurface()->findChildren<QWidget*>())
            EXPECT_EQ(w->geometry(), before[i++]) << w->objectName().toStdString();
        EXPECT_EQ(Form().Label3->BoundsRect(), label);
        EXPECT_EQ(Form().ClientSurface()->pos(), QPoint(0, 0));
    }
    // The last size in the loop was 231 x 290, and the sampled points reach (399, 379), the last
    // pixel of a 400 x 380 area.
    ResizeClientArea(400, 380);
    const QImage image = Form().grab().toImage();
    const QRgb face = Rgb(TColor::clBtnFace);
    for (const QPoint p : {QPoint(300, 100), QPoint(100, 300), QPoint(399, 379), QPoint(210, 239)})
        EXPECT_EQ(image.pixel(p), face) << p.x() << ", " << p.y();
}

// Asks the bar's own style where a part lies, in the bar's coordinates, so clicks land correctly
// whatever the layout. The thumb and the troughs beside it move with the position, so the
// rectangle has to be fetched anew after every scroll.
QRect SubControl(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    // The style places the thumb by sliderPosition, which differs from value during a drag when
    // tracking is off.
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

TEST_F(WindowTest, ArrowScrollsEightPixelsAndATroughClickAVisibleSize) {
    ResizeClientArea(120, 100);
    QScrollBar* bar = VerticalBar();
    // Both bars show at this size, so 100 - 16 = 84 pixels are visible and the maximum is 238 - 84
    // = 154.
    const int visible = Form().ClientArea()->viewport()->height();
    EXPECT_EQ(bar->pageStep(), visible);
    EXPECT_EQ(HorizontalBar()->pageStep(), Form().ClientArea()->viewport()->width());
    EXPECT_EQ(bar->maximum(), 238 - visible);

    QTest::mouseClick(bar, Qt::LeftButton, {}, SubControl(bar, QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(bar->value(), 8);
    EXPECT_EQ(Form().ClientSurface()->y(), -8);
    // From 8 a page leads to 8 + 84 = 92, still below the maximum of 154, so no clamping hides a
    // wrong step.
    QTest::mouseClick(bar, Qt::LeftButton, {}, SubControl(bar, QStyle::SC_ScrollBarAddPage).center());
    EXPECT_EQ(bar->value(), 8 + visible);
    QTest::mouseClick(bar, Qt::LeftButton, {}, SubControl(bar, QStyle::SC_ScrollBarSubLine).center());
    EXPECT_EQ(bar->value(), visible);

    QScrollBar* across = HorizontalBar();
    QTest::mouseClick(across, Qt::LeftButton, {}, SubControl(across, QStyle::SC_ScrollBarAddLine).center());
    EXPECT_EQ(across->value(), 8);
    EXPECT_EQ(Form().ClientSurface()->x(), -8);
}

TEST_F(WindowTest, ADraggedThumbScrollsOnlyWhenReleased) {
    ResizeClientArea(120, 100);
    QScrollBar* bar = VerticalBar();
    const QPoint grip = SubControl(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    // The move is built by hand to carry the left button as held, since a scroll bar ignores moves
    // without it. Sending it directly delivers it before the checks below run.
    QMouseEvent move(QEvent::MouseMove, grip + QPoint(0, 20), bar->mapToGlobal(grip + QPoint(0, 20)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    // In mid-drag the thumb has moved but the value, and with it the surface, has not; the release
    // then makes the value catch up.
    EXPECT_GT(bar->sliderPosition(), 0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(Form().ClientSurface()->y(), 0);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, 20));
    EXPECT_EQ(bar->value(), bar->sliderPosition());
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(Form().ClientSurface()->y(), -bar->value());
}

TEST_F(WindowTest, AFocusedControlIsScrolledIntoViewByTheSmallestMove) {
    ResizeClientArea(120, 100);
    const QSize view = Form().ClientArea()->viewport()->size();
    // The positions in the table follow from this view. Button1's bottom at 145 needs 145 - 84 =
    // 61, and Button3's right edge at 153 needs 153 - 104 = 49.
    ASSERT_EQ(view, QSize(104, 84));
    // Tab walks Edit1, Button1, Edit2, Button2, Button3, Button4, Edit3.
    const struct {
        QWidget* control;
        int x, y;  // scroll position once it has the focus
    } walk[] = {
        // clang-format off
        {Form().Button1, 0, 61},   // 16..57 fits across; bottom 145 at the view's foot
        {Form().Edit2, 8, 48},     // wider than the view: its left edge; top 48 above
        {Form().Button2, 8, 61},   // 64..105 fits at 8..112
        {Form().Button3, 49, 61},  // right edge 153 at the view's right
        {Form().Button4, 97, 61},
        {Form().Edit3, 32, 154},   // wider: left edge; bottom 238 at the foot
        // clang-format on
    };
    // Each step starts from the scroll position the previous one left, so the order of the rows
    // matters. A wrong focus ends the test, because all later expectations would be off.
    for (const auto& step : walk) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), step.control);
        EXPECT_EQ(HorizontalBar()->value(), step.x) << step.control->objectName().toStdString();
        EXPECT_EQ(VerticalBar()->value(), step.y) << step.control->objectName().toStdString();
    }
    // Back to Button4: its top 112 lies above the view (154), its right edge
    // 201 right of it (32 + 104).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), Form().Button4);
    EXPECT_EQ(HorizontalBar()->value(), 97);
    EXPECT_EQ(VerticalBar()->value(), 112);
    // Button3 lies wholly in that view: nothing moves.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), Form().Button3);
    EXPECT_EQ(HorizontalBar()->value(), 97);
    EXPECT_EQ(VerticalBar()->value(), 112);
}

}  // namespace

namespace {

// Covers the extent growing and shrinking: a long caption widens it, a short one gives the width
// back, and a moved control lengthens it.
TEST_F(WindowTest, TheExtentFollowsControlsThatChange) {
    ASSERT_FALSE(HorizontalBar()->isVisible());
    Form().Label3->SetCaption(QStringLiteral("Результат операции"));
    Settle();
    // QRect::right() is the last column inside the rectangle, hence the + 1. The width is taken
    // from the label because it depends on the font.
    EXPECT_EQ(Form().ControlsExtent().width(), Form().Label3->BoundsRect().right() + 1);
    EXPECT_EQ(Form().ClientSurface()->size(), Form().ControlsExtent());
    EXPECT_TRUE(HorizontalBar()->isVisible());
    Form().Label3->SetCaption(QStringLiteral("Итог"));
    // Only the vertical position changes: Edit3 is 30 pixels high, so its bottom, and the
    // extent's, becomes 300 + 30 = 330.
    Form().Edit3->move(32, 300);
    Settle();
    EXPECT_EQ(Form().ControlsExtent(), QSize(209, 330));
    EXPECT_FALSE(HorizontalBar()->isVisible());
    EXPECT_TRUE(VerticalBar()->isVisible());
}

}  // namespace
