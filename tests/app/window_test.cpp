// The window's settings, its controls' places and fonts at 96 dpi, their
// captions and names, their stacking and tab order.
#include <QAccessible>
#include <QFontInfo>

#include "tests/support/window_fixture.h"
#include "ui/look/classic_look.h"

namespace {

using ui::TColor;

// Checks a freshly opened window by reading its geometry, flags, fonts, palettes, child order and
// accessible names, then by sending it clicks and a font change. The fixture supplies a new form
// per test, so no test depends on another. Several hit and click points are picked from the layout
// table's rectangles, so moving a control there means checking those points again.
TEST_F(WindowTest, OpensAtItsOuterRectangleWithCloseButtonOnly) {
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("Калькулятор(Простой)"));
    EXPECT_EQ(Form().frameGeometry(), QRect(192, 124, 231, 290));
    const Qt::WindowFlags flags = Form().windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_LT(Form().minimumWidth(), Form().maximumWidth());  // resizable
    EXPECT_EQ(Form().ClientArea()->geometry(), Form().rect());
}

TEST_F(WindowTest, EveryControlAtItsPlaceInTheReplacementFace) {
    // 96 dpi and "0" 13 pixels high: the stored layout, with the automatic
    // sizes of this face (edit boxes 22 + 8, labels as wide as their captions).
    const struct {
        // QObject is the common type of the rows: labels answer through BoundsRect() and Font(),
        // the others as QWidget, so a row must be one of the two.
        const QObject* control;
        QRect bounds;
        int pixel_size;
        bool bold;
    } cases[] = {
        // clang-format off
        {Form().Label1, {8, 16, 137, 13}, 11, true},     {Form().Label2, {8, 56, 136, 13}, 11, true},
        {Form().Label3, {32, 168, 169, 38}, 32, true},   {Form().GroupBox1, {8, 88, 201, 73}, 11, false},
        {Form().Edit1, {8, 8, 201, 30}, 19, false},      {Form().Button1, {16, 112, 41, 33}, 19, true},
        {Form().Edit2, {8, 48, 201, 30}, 19, false},     {Form().Button2, {64, 112, 41, 33}, 19, true},
        {Form().Button3, {112, 112, 41, 33}, 19, true}, {Form().Button4, {160, 112, 41, 33}, 19, true},
        {Form().Edit3, {32, 208, 153, 30}, 19, false},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        const auto* label = qobject_cast<const ui::TLabel*>(c.control);
        const auto* widget = qobject_cast<const QWidget*>(c.control);
        EXPECT_EQ(label ? label->BoundsRect() : widget->geometry(), c.bounds);
        // QFontInfo describes the font actually matched, while a QFont holds only the request, so
        // a face that is not installed fails here.
        const QFontInfo face(label ? label->Font() : widget->font());
        EXPECT_EQ(face.family(), ui::ReplacementFace(ui::kFontFace));
        EXPECT_EQ(face.pixelSize(), c.pixel_size);
        EXPECT_EQ(face.bold(), c.bold);
    }
    // The extent reaches the farthest right and bottom edges: 8 + 201 = 209 from Edit1, Edit2 and
    // the frame, 208 + 30 = 238 from Edit3.
    EXPECT_EQ(Form().ControlsExtent(), QSize(209, 238));
    EXPECT_FALSE(HorizontalBar()->isVisible());
    EXPECT_FALSE(VerticalBar()->isVisible());
}

TEST_F(WindowTest, WindowedControlsStackInStoredOrderAboveTheLabels) {
    QStringList stacking;
    // Qt keeps child widgets in stacking order, bottom first, so a later name lies above an
    // earlier one.
    for (QObject* child : Form().ClientSurface()->children())
        if (child->isWidgetType()) stacking << child->objectName();
    EXPECT_EQ(stacking, QStringList({"GroupBox1", "Edit1", "Button1", "Edit2", "Button2", "Button3",
                                     "Button4", "Edit3"}));
    // The buttons lie over the group frame, the surface is what is left.
    QWidget* surface = Form().ClientSurface();
    // Button2's centre, (84, 128), is also inside the frame's rectangle; childAt() returns the
    // topmost child, so the frame would be found if it were stacked higher.
    EXPECT_EQ(surface->childAt(Form().Button2->geometry().center()), Form().Button2);
    // Inside the frame but left of Button1, which starts at x = 16.
    EXPECT_EQ(surface->childAt(QPoint(12, 150)), Form().GroupBox1);
    EXPECT_EQ(surface->childAt(QPoint(40, 20)), Form().Edit1);  // where Label1 lies
    EXPECT_EQ(surface->childAt(QPoint(40, 180)), nullptr);      // Label3: no window
}

TEST_F(WindowTest, TabOrderListFollowsTabOrderAndSkipsTheGroupFrame) {
    const std::vector<ui::FocusStop>& order = Form().TabOrderList();
    // The frame keeps its place between Edit2 and Button2 with a false tab_stop, whereas in the
    // stacking order it comes first.
    const std::vector<std::pair<QWidget*, bool>> expected = {
        {Form().Edit1, true},   {Form().Button1, true}, {Form().Edit2, true},   {Form().GroupBox1, false},
        {Form().Button2, true}, {Form().Button3, true}, {Form().Button4, true}, {Form().Edit3, true},
    };
    // Fatal, because the loop indexes both lists by the size of one.
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i].control, expected[i].first) << i;
        EXPECT_EQ(order[i].tab_stop, expected[i].second) << i;
    }
}

TEST_F(WindowTest, ControlsStartEmptyWithTheirCaptions) {
    for (ui::TEdit* edit : {Form().Edit1, Form().Edit2, Form().Edit3}) EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(Form().Button1->text(), "+");
    EXPECT_EQ(Form().Button2->text(), "-");
    EXPECT_EQ(Form().Button3->text(), "*");
    EXPECT_EQ(Form().Button4->text(), "/");
    EXPECT_EQ(Form().Label3->Caption(), QStringLiteral("Результат"));
    EXPECT_EQ(Form().GroupBox1->Caption(), QStringLiteral("Функции"));
    const QPalette button = Form().Button1->palette();
    EXPECT_EQ(button.color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_EQ(Form().Edit1->palette().color(QPalette::Base), ui::ColorToRGB(TColor::clWindow));
}

TEST_F(WindowTest, EveryWindowedControlHasAnAnnounceableName) {
    // The edit boxes start empty and the buttons show only a sign, so the expected names are
    // words: Button1 shows "+" but is announced as "Сложить".
    const std::pair<QWidget*, QString> cases[] = {
        {Form().Edit1, QStringLiteral("Введите первое число :")},
        {Form().Edit2, QStringLiteral("Введите второе число :")},
        {Form().Edit3, QStringLiteral("Результат")},
        {Form().Button1, QStringLiteral("Сложить")},
        {Form().Button2, QStringLiteral("Вычесть")},
        {Form().Button3, QStringLiteral("Умножить")},
        {Form().Button4, QStringLiteral("Разделить")},
        {Form().GroupBox1, QStringLiteral("Функции")},
    };
    for (const auto& [control, name] : cases) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), name) << control->objectName().toStdString();
    }
}

TEST_F(WindowTest, ClicksOnTheFrameTheLargeCaptionAndEmptyAreaTakeNoFocus) {
    // The clicks prove nothing unless the focus is known to be on Edit1 beforehand.
    ASSERT_EQ(QApplication::focusWidget(), Form().Edit1);
    QWidget* surface = Form().ClientSurface();
    // The point is local to the frame: (100, 65) is (108, 153) on the surface, below the buttons,
    // which end at y = 145.
    QTest::mouseClick(Form().GroupBox1, Qt::LeftButton, {}, QPoint(100, 65));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(40, 180));  // Label3
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(3, 100));   // beside the frame
    QTest::mouseClick(Form().ClientArea()->viewport(), Qt::LeftButton, {},
                      QPoint(220, 260));  // past the extent
    EXPECT_EQ(QApplication::focusWidget(), Form().Edit1);
}

TEST_F(WindowTest, OnlyTheGroupFrameFollowsTheFormsFont) {
    // The frame goes from 11 to 14 pixels, while the edit box, button and label keep the 19, 19
    // and 11 of the layout table.
    Form().setFont(ui::MakeFont(-14, ui::TFontStyle::fsNone));
    EXPECT_EQ(QFontInfo(Form().GroupBox1->font()).pixelSize(), 14);
    EXPECT_EQ(QFontInfo(Form().Edit1->font()).pixelSize(), 19);
    EXPECT_EQ(QFontInfo(Form().Button1->font()).pixelSize(), 19);
    EXPECT_EQ(QFontInfo(Form().Label1->Font()).pixelSize(), 11);
}

}  // namespace
