// Tab, the arrow keys, Enter, Esc and Shift+F10 on the calculator window.
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include "tests/ui/input/input_fixture.h"

namespace {

using KeyboardTest = FormTest;

TEST_F(KeyboardTest, TabVisitsTheTabStopsInACycleBothWays) {
    // Eight presses for seven tab stops: the seventh returns to Edit1 and the eighth shows that
    // the cycle starts over. GroupBox1 is missing because Tab passes it by; only the arrow keys
    // reach it.
    const std::vector<QWidget*> forward = {form_->Button1, form_->Edit2, form_->Button2, form_->Button3,
                                           form_->Button4, form_->Edit3, form_->Edit1,   form_->Button1};
    ASSERT_EQ(Focus(), form_->Edit1);
    for (QWidget* expected : forward) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focus(), expected);
    }
    // Back from Button1: Edit1, then around the end of the list.
    const std::vector<QWidget*> backward = {form_->Edit1,   form_->Edit3, form_->Button4, form_->Button3,
                                            form_->Button2, form_->Edit2, form_->Button1, form_->Edit1};
    for (QWidget* expected : backward) {
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(Focus(), expected);
    }
    // The Backtab key code some keyboards send for Shift+Tab walks back as well.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    // The backward walk ended on Edit1, the first stop, so one more step back wraps around to
    // Edit3, the last.
    EXPECT_EQ(Focus(), form_->Edit3);
}

TEST_F(KeyboardTest, ArrowKeysWalkEveryControlOutsideTheEditBoxes) {
    struct Case {
        QWidget* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* to;
    };
    // A row whose two controls are the same says that the key must leave the focus where it is.
    // GroupBox1 lies between Edit2 and Button2 for the arrows, and Tab pressed on it goes on to
    // these same neighbours.
    const Case cases[] = {
        {form_->Button2, Qt::Key_Left, Qt::NoModifier, form_->GroupBox1},
        {form_->Button2, Qt::Key_Up, Qt::NoModifier, form_->GroupBox1},
        {form_->GroupBox1, Qt::Key_Tab, Qt::NoModifier, form_->Button2},
        {form_->GroupBox1, Qt::Key_Tab, Qt::ShiftModifier, form_->Edit2},
        {form_->GroupBox1, Qt::Key_Right, Qt::NoModifier, form_->Button2},
        {form_->GroupBox1, Qt::Key_Down, Qt::NoModifier, form_->Button2},
        {form_->GroupBox1, Qt::Key_Left, Qt::NoModifier, form_->Edit2},
        {form_->Button1, Qt::Key_Right, Qt::NoModifier, form_->Edit2},
        {form_->Button1, Qt::Key_Down, Qt::NoModifier, form_->Edit2},
        {form_->Button1, Qt::Key_Left, Qt::NoModifier, form_->Edit1},
        {form_->Button1, Qt::Key_Up, Qt::NoModifier, form_->Edit1},
        {form_->Button4, Qt::Key_Right, Qt::NoModifier, form_->Edit3},
        {form_->Button4, Qt::Key_Down, Qt::NoModifier, form_->Edit3},
        {form_->Button3, Qt::Key_Left, Qt::NoModifier, form_->Button2},
        // Shift and Ctrl do not change an arrow; Alt makes it do nothing.
        {form_->Button3, Qt::Key_Right, Qt::ShiftModifier, form_->Button4},
        {form_->Button3, Qt::Key_Right, Qt::ControlModifier, form_->Button4},
        {form_->Button3, Qt::Key_Right, Qt::AltModifier, form_->Button3},
        {form_->Button3, Qt::Key_Tab, Qt::AltModifier, form_->Button3},
        {form_->Button3, Qt::Key_Tab, Qt::ControlModifier, form_->Button3},
        {form_->Edit2, Qt::Key_Tab, Qt::ControlModifier, form_->Edit2},
    };
    // All three boxes get a text, since in an empty box the selected text would equal the whole
    // text even if nothing had been selected.
    form_->Edit1->setText(QStringLiteral("12"));
    form_->Edit2->setText(QStringLiteral("3,5"));
    form_->Edit3->setText(QStringLiteral("-1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.from) + " " + QKeySequence(c.key | c.modifiers).toString().toStdString());
        Start(c.from);
        Press(c.key, c.modifiers);
        EXPECT_EQ(Focus(), c.to);
        // Only a move into a box selects its text. The Ctrl+Tab row stays on Edit2, which Start
        // focused without the keyboard, so it is left out.
        if (auto* edit = qobject_cast<QLineEdit*>(c.to); edit != nullptr && c.to != c.from) {
            EXPECT_EQ(edit->selectedText(), edit->text()) << "entered by the keyboard";
        }
    }
}

TEST_F(KeyboardTest, ArrowKeysInAnEditBoxMoveItsCaretOnly) {
    form_->Edit2->setText(QStringLiteral("1234"));
    Start(form_->Edit2);
    // Starts behind the last digit: two steps left give 3 and 2, one right gives 3, and Up and
    // Down must leave it at 3 without moving the focus.
    form_->Edit2->setCursorPosition(4);
    const struct {
        Qt::Key key;
        int caret;
    } steps[] = {
        {Qt::Key_Left, 3}, {Qt::Key_Left, 2}, {Qt::Key_Right, 3}, {Qt::Key_Up, 3}, {Qt::Key_Down, 3}};
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(Focus(), form_->Edit2);
        EXPECT_EQ(form_->Edit2->cursorPosition(), step.caret);
    }
}

TEST_F(KeyboardTest, EnterRepeatsTheClickedButtonWithoutShiftCtrlOrAlt) {
    form_->Edit1->setText(QStringLiteral("2"));
    form_->Edit2->setText(QStringLiteral("3"));
    // The count runs through the whole test: 1 from the mouse, 2 after Return, 5 after three
    // repeats, 6 after the keypad's Enter, still 6 after the six presses with a modifier, and 7
    // after Space.
    QSignalSpy clicks(form_->Button3, &QPushButton::clicked);
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    ASSERT_EQ(Focus(), form_->Button3);
    ASSERT_TRUE(form_->Button3->isDefault());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(form_->Edit3->text(), QStringLiteral("6"));

    // Emptied so that the "6" below can only come from a new multiplication and not from the mouse
    // click before.
    form_->Edit3->clear();
    Press(Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(form_->Edit3->text(), QStringLiteral("6")) << "Enter multiplies again";
    // Repeat sends key-downs without a key-up, as a held key does, so each click must come from
    // the key-down itself.
    for (int i = 0; i < 3; ++i) Repeat(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(clicks.count(), 5) << "every auto-repeated key-down clicks";
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), 6) << "the keypad's Enter";

    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        Press(Qt::Key_Return, held);
        Press(Qt::Key_Enter, held | Qt::KeypadModifier);
    }
    EXPECT_EQ(clicks.count(), 6);
    Press(Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 7) << "Space clicks the focused button";
    EXPECT_EQ(Focus(), form_->Button3);
}

TEST_F(KeyboardTest, EnterAndEscDoNothingOutsideAButtonAndEscNeverCloses) {
    // A QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers
    // to the spies.
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (QPushButton* button : {form_->Button1, form_->Button2, form_->Button3, form_->Button4})
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    form_->Edit1->setText(QStringLiteral("7"));
    for (QWidget* control : std::vector<QWidget*>{form_->Edit1, form_->GroupBox1, form_->Button4}) {
        Start(control);
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape, Qt::ShiftModifier);
        // Button4 gets only Esc, because Return on a focused button clicks it and would spoil the
        // zero counts below.
        if (control != form_->Button4) Press(Qt::Key_Return);
        EXPECT_EQ(Focus(), control);
        EXPECT_TRUE(form_->isVisible());
    }
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("7"));
    // All four buttons are watched, so this also shows that Return in an edit box or on the frame
    // is not passed on to some button.
    for (const auto& spy : clicks) EXPECT_EQ(spy->count(), 0);
}

// What a key press opened as a popup menu, closed again with Esc.
struct OpenedMenu {
    // The defaults describe a press that opened nothing. The position is in screen coordinates,
    // since a popup is a window of its own.
    bool opened = false;
    QPoint at;
    int actions = 0;
    bool closed_by_esc = false;
};

OpenedMenu PressAndCloseMenu(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    OpenedMenu seen;
    // Remembered before the key press, because a popup can change which widget has the focus and
    // this window must be activated again at the end.
    QWidget* window = QApplication::focusWidget()->window();
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QApplication::processEvents();
    // The menu may be deleted as soon as it closes. The guarded pointer then turns null, which is
    // counted as closed below, and what is to be reported is read before Esc is sent.
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return seen;
    seen.opened = menu->isVisible();
    seen.at = menu->geometry().topLeft();
    seen.actions = int(menu->actions().size());
    QTest::keyClick(menu, Qt::Key_Escape);
    seen.closed_by_esc = menu == nullptr || !menu->isVisible();
    // A menu that ignored Esc is closed here anyway, so that it does not catch the key presses of
    // the following steps.
    if (menu) menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the menu goes when closed
    // The popup took the activation; the window manager gives it back.
    window->activateWindow();
    // An assert would not compile here, since it returns without a value and this function has a
    // result.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return seen;
}

TEST_F(KeyboardTest, ShiftF10OpensTheEditBoxsContextMenuAtTheCaret) {
    for (QLineEdit* box : {form_->Edit1, form_->Edit2, form_->Edit3}) {
        SCOPED_TRACE(Name(box));
        Start(box);
        QTest::keyClicks(box, QStringLiteral("12.5"));
        QTest::keyClick(box, Qt::Key_Left);
        // Worked out before the menu opens, while the box still has the focus. After typing "12.5"
        // and one step left the caret is at 3, and the test expects to find it there again once
        // the menu is closed.
        const QPoint caret = box->mapToGlobal(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
        const OpenedMenu menu = PressAndCloseMenu(Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(menu.opened);
        EXPECT_EQ(menu.at, caret);
        EXPECT_GE(menu.actions, 5);  // undo, redo, cut, copy, paste, delete, select all
        EXPECT_TRUE(menu.closed_by_esc);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(Focus(), box);
        EXPECT_EQ(box->text(), QStringLiteral("12.5"));
        EXPECT_EQ(box->cursorPosition(), 3);
    }
    // Only Shift with F10: F10 alone and with Ctrl or Alt open nothing, and
    // a button has no context menu.
    Start(form_->Edit1);
    // Shift is held in the last two rows, so they show that an additional Ctrl or Alt is enough to
    // keep the menu from opening.
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                            Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier),
                                            Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier)})
        EXPECT_FALSE(PressAndCloseMenu(Qt::Key_F10, modifiers).opened) << int(modifiers);
    Start(form_->Button2);
    EXPECT_FALSE(PressAndCloseMenu(Qt::Key_F10, Qt::ShiftModifier).opened);
    EXPECT_EQ(Focus(), form_->Button2);
}

}  // namespace
