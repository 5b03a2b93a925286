// What a screen reader is told, from the events the window's accessible
// interfaces send and the answers they give, driven by real key events: a
// box's focus before its caret and selection, every press's result, the
// result's notice hidden once the focus moves on, and a written text told
// only where the focus is elsewhere in its window.
#include <QAccessible>
#include <QAccessibleEvent>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "tests/support/separator_scope.h"
#include "tests/support/window_fixture.h"
#include "ui/reader/focus_first.h"

namespace {

struct Told {
    QAccessible::Event type;
    QObject* object;
};
std::vector<Told> told;
void Record(QAccessibleEvent* event) { told.push_back({event->type(), event->object()}); }

// The window's events recorded behind the program's own handling of them.
class ScreenReaderTest : public WindowTest {
protected:
    void SetUp() override {
        // Qt's bridge turns accessibility on once the bus has answered.
        for (int tries = 200; tries > 0 && !QAccessible::isActive(); --tries) QTest::qWait(50);
        ASSERT_TRUE(QAccessible::isActive()) << "accessibility not active within 10 s";
        QAccessible::installUpdateHandler(&Record);
        ui::FocusFirst::Install();
        told.clear();
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        QAccessible::installUpdateHandler(nullptr);
        ui::FocusFirst::Install();
        told.clear();
    }
    static void Press(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }
    static QAccessibleInterface* Notice(QWidget* box) {
        QAccessibleInterface* child = QAccessible::queryAccessibleInterface(box)->child(0);
        return child && child->role() == QAccessible::Notification ? child : nullptr;
    }
};

// The events told about OBJECT, in order: 'F' focus, 'C' caret or selection.
std::string FocusAndCaretOf(QObject* object) {
    std::string order;
    for (const Told& t : told) {
        if (t.object != object) continue;
        if (t.type == QAccessible::Focus) order += 'F';
        if (t.type == QAccessible::TextCaretMoved || t.type == QAccessible::TextSelectionChanged)
            order += 'C';
    }
    return order;
}

TEST_F(ScreenReaderTest, ABoxFocusIsToldOnceBeforeItsCaretMoves) {
    // The start: a new window's first box takes the focus as it activates.
    form_.reset();
    told.clear();
    WindowTest::SetUp();
    ASSERT_EQ(QApplication::focusWidget(), Form().Edit1);
    EXPECT_EQ(FocusAndCaretOf(Form().Edit1).substr(0, 2), "FC");
    QTest::keyClicks(Form().Edit1, QStringLiteral("1.5"));
    const struct {
        int key;
        ui::TEdit* box;  // the box the key reaches, from the one before
    } cases[] = {
        {Qt::Key_Tab, nullptr},  // Сложить
        {Qt::Key_Tab, Form().Edit2},     {Qt::Key_Backtab, nullptr},
        {Qt::Key_Backtab, Form().Edit1},  // with its text
        {Qt::Key_Tab, nullptr},          {Qt::Key_Tab, Form().Edit2},
        {Qt::Key_Tab, nullptr},  // Вычесть, Умножить, Разделить
        {Qt::Key_Tab, nullptr},          {Qt::Key_Tab, nullptr},
        {Qt::Key_Tab, Form().Edit3},
    };
    for (const auto& c : cases) {
        told.clear();
        Press(c.key);
        if (!c.box) continue;
        SCOPED_TRACE(c.box->accessibleName().toStdString());
        ASSERT_EQ(QApplication::focusWidget(), c.box);
        const std::string order = FocusAndCaretOf(c.box);
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.find('F'), 0u) << order;
        EXPECT_EQ(order.rfind('F'), 0u) << order;
    }
}

TEST_F(ScreenReaderTest, EveryPressShowsTheResultAlsoWhenItIsUnchanged) {
    const test_support::SeparatorScope point('.');
    QTest::keyClicks(Form().Edit1, QStringLiteral("2"));
    QTest::keyClicks(Form().Edit2, QStringLiteral("2"));
    const struct {
        ui::TButton* button;
        int key;
    } presses[] = {
        {Form().Button3, Qt::Key_Space},  {Form().Button3, Qt::Key_Return},  // 4, 4
        {Form().Button1, Qt::Key_Space},                                     // 4 by another
        {Form().Button1, Qt::Key_Return}, {Form().Button2, Qt::Key_Space},   // 4, 0
    };
    int shown = 0;
    for (const auto& p : presses) {
        p.button->setFocus(Qt::TabFocusReason);
        told.clear();
        QTest::keyClick(p.button, Qt::Key(p.key));
        QAccessibleInterface* notice = Notice(Form().Edit3);
        ASSERT_NE(notice, nullptr);
        int renamed_first = 0;  // its new name told before it shows
        for (const Told& t : told) {
            if (t.object != notice->object()) continue;
            if (t.type == QAccessible::NameChanged) renamed_first = 1;
            if (t.type == QAccessible::ObjectShow) shown += renamed_first;
        }
    }
    EXPECT_EQ(shown, int(std::size(presses)));
}

TEST_F(ScreenReaderTest, TheNoticeIsHiddenOnceTheFocusMovesAndTheBoxIsHitAgain) {
    const test_support::SeparatorScope point('.');
    QTest::keyClicks(Form().Edit1, QStringLiteral("1"));
    QTest::keyClicks(Form().Edit2, QStringLiteral("3"));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&Form());
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Form().Edit3);
    const QPoint centre = Form().Edit3->mapToGlobal(Form().Edit3->rect().center());
    // What a hit test at the point finds, as the AT-SPI bridge descends.
    auto hit = [&] {
        QAccessibleInterface* found = window;
        while (QAccessibleInterface* inner = found->childAt(centre.x(), centre.y())) found = inner;
        return found;
    };
    for (int press = 0; press < 1000; ++press) {
        ui::TButton* button = press % 2 ? Form().Button4 : Form().Button3;  // Умножить, Разделить
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, press % 4 < 2 ? Qt::Key_Return : Qt::Key_Space);
        QAccessibleInterface* notice = Notice(Form().Edit3);
        ASSERT_NE(notice, nullptr);
        ASSERT_EQ(box->childCount(), 1);
        if (press % 100 > 1) continue;
        SCOPED_TRACE(press);
        EXPECT_FALSE(notice->state().invisible);
        EXPECT_EQ(notice->rect(), QRect(Form().Edit3->mapToGlobal(QPoint(0, 0)), Form().Edit3->size()));
        EXPECT_EQ(notice->text(QAccessible::Name),
                  press % 2 ? QStringLiteral("Результат 0.333333333333333") : QStringLiteral("Результат 3"));
        told.clear();
        QTest::keyClick(button, Qt::Key_Tab);
        EXPECT_TRUE(notice->state().invisible);
        EXPECT_TRUE(notice->rect().isEmpty());
        EXPECT_EQ(hit(), box);
        const auto hidden = std::count_if(told.begin(), told.end(), [&](const Told& t) {
            return t.type == QAccessible::ObjectHide && t.object == notice->object();
        });
        EXPECT_EQ(hidden, 1);
    }
}

// What the program writes into a box is told as a notice only where the
// user would miss it otherwise: the focus elsewhere in the box's window (a
// focused box tells its own text), and a text to tell.
TEST_F(ScreenReaderTest, AWrittenTextIsToldOnlyWhereTheFocusIsElsewhereInTheWindow) {
    // Another window of the program's, holding the focus.
    QWidget other;
    auto* other_box = new QLineEdit(&other);
    other.setWindowTitle(QStringLiteral("other"));
    enum Focus { kButton, kTheBox, kOtherWindow };
    const struct {
        const char* what;
        Focus focus;
        const char* text;
        bool told;
    } cases[] = {
        {"a result, a button focused", kButton, "4", true},
        {"a result into the focused box", kTheBox, "4", false},
        {"an emptied box", kButton, "", false},
        {"a result, the focus in another window", kOtherWindow, "4", false},
        {"a result, a button focused again", kButton, "5", true},
    };
    ui::TEdit* box = Form().Edit3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.focus == kOtherWindow) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            other_box->setFocus();
        } else {
            if (QApplication::activeWindow() != &Form()) {
                other.hide();
                Form().activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
            }
            (c.focus == kTheBox ? static_cast<QWidget*>(box) : Form().Button1)->setFocus(Qt::TabFocusReason);
        }
        told.clear();
        box->SetText(QString::fromUtf8(c.text));
        const bool shown = std::any_of(told.begin(), told.end(), [box](const Told& t) {
            return t.type == QAccessible::ObjectShow && t.object && t.object->parent() == box;
        });
        EXPECT_EQ(shown, c.told);
    }
}

}  // namespace
