// First focus, the focus given back on activation, select-all on entry, the
// active button's look, and presses on buttons that get no focus.
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "tests/ui/input/input_fixture.h"

namespace {

using FocusTest = FormTest;

// The edit boxes and the group frame are left out on purpose: the tests loop over this list to
// check that no button other than the focused one has the default look. The form keeps ownership
// of the buttons.
std::vector<QPushButton*> Buttons(const TForm1& form) {
    return {form.Button1, form.Button2, form.Button3, form.Button4};
}

// Reads the state that assistive tools are given, so a test can check that it agrees with
// isDefault(). Qt keeps the interface, so it is not deleted here.
bool AccessibleDefault(QPushButton* button) {
    return QAccessible::queryAccessibleInterface(button)->state().defaultButton;
}

// Makes another window active and then the form again.
void Reactivate(QWidget* form) {
    // The window system reports activation through events, so each switch is waited for before the
    // next step. The asserts leave only this helper: after a failure the calling test still runs
    // on. The other window lives until the form is active again.
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
}

TEST_F(FocusTest, StartsOnTheFirstTabStopWithNoActiveButton) {
    EXPECT_EQ(Focus(), form_->Edit1);
    for (QPushButton* button : Buttons(*form_)) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(AccessibleDefault(button));
    }
}

TEST_F(FocusTest, TheFocusedButtonAloneShowsTheDefaultLook) {
    // Taken while Edit1 has the focus, so this is Button3 without the default look, to compare
    // with its picture once it is focused.
    const QImage plain = form_->Button3->grab().toImage();
    // Tab walks Button1, Edit2, Button2, Button3, Button4, Edit3.
    const std::vector<QWidget*> walk = {form_->Button1, form_->Edit2,   form_->Button2,
                                        form_->Button3, form_->Button4, form_->Edit3};
    for (QWidget* expected : walk) {
        Press(Qt::Key_Tab);
        // An assert, because the next Tab starts from wherever this one ended; one wrong stop
        // would make the remaining steps meaningless.
        ASSERT_EQ(Focus(), expected);
        for (QPushButton* button : Buttons(*form_)) {
            SCOPED_TRACE(Name(button) + " with the focus on " + Name(expected));
            // Checks both directions at once: with the focus on Button2 only Button2 may be the
            // default, and with the focus on Edit2 or Edit3 the comparison is false for all four
            // buttons.
            EXPECT_EQ(button->isDefault(), button == expected);
            EXPECT_EQ(AccessibleDefault(button), button == expected);
        }
        if (expected == form_->Button3) {
            EXPECT_NE(form_->Button3->grab().toImage(), plain) << "the default look is drawn";
        }
    }
    // Arrows to the group frame: a control that is not a button, so none is active.
    Start(form_->Button2);
    Press(Qt::Key_Left);
    ASSERT_EQ(Focus(), form_->GroupBox1);
    for (QPushButton* button : Buttons(*form_)) EXPECT_FALSE(button->isDefault());
}

TEST_F(FocusTest, EnteringAnEditBoxSelectsAllButAMousePressPlacesTheCaret) {
    form_->Edit2->setText(QStringLiteral("12345"));
    struct Way {
        const char* name;
        // Each way first puts the focus on some other control. Edit2 still has it from the way
        // before, and without leaving the box there would be no new entry to test.
        std::function<void()> enter;
        bool selects_all;
    };
    // clang-format off
    const Way ways[] = {
        {"Tab", [&] { Start(form_->Button1); Press(Qt::Key_Tab); }, true},
        {"Shift+Tab", [&] { Start(form_->Button2); Press(Qt::Key_Tab, Qt::ShiftModifier); }, true},
        {"Right", [&] { Start(form_->Button1); Press(Qt::Key_Right); }, true},
        {"Left", [&] { Start(form_->GroupBox1); Press(Qt::Key_Left); }, true},
        {"right press", [&] { Start(form_->Edit1); QTest::mousePress(form_->Edit2, Qt::RightButton); QTest::mouseRelease(form_->Edit2, Qt::RightButton); }, true},
        {"left click", [&] { Start(form_->Edit1); QTest::mouseClick(form_->Edit2, Qt::LeftButton, {}, QPoint(4, 16)); }, false},
    };
    // clang-format on
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.enter();
        ASSERT_EQ(Focus(), form_->Edit2);
        if (way.selects_all) {
            EXPECT_EQ(form_->Edit2->selectedText(), QStringLiteral("12345"));
        } else {
            EXPECT_FALSE(form_->Edit2->hasSelectedText());
            // The press is 4 pixels from the left edge, before the first digit, so the caret lands
            // at 0. Had the click selected everything, the caret would stand at 5, after "12345".
            EXPECT_EQ(form_->Edit2->cursorPosition(), 0) << "the caret goes where the press was";
        }
    }
}

TEST_F(FocusTest, ABoxWithoutTheFocusHidesItsSelection) {
    form_->Edit1->setText(QStringLiteral("42"));
    Start(form_->Button1);
    Press(Qt::Key_Left);
    ASSERT_EQ(form_->Edit1->selectedText(), QStringLiteral("42"));
    Press(Qt::Key_Tab);
    EXPECT_FALSE(form_->Edit1->hasSelectedText());
    // Also when the focus leaves with the window; it comes back selected.
    Start(form_->Edit1);
    // Selected explicitly, so that this half of the test does not depend on what Start's focus
    // reason does to the selection.
    form_->Edit1->selectAll();
    // Reactivate is not used here because the selection has to be looked at between the two
    // switches, while the other window is the active one.
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(form_->Edit1->hasSelectedText());
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    EXPECT_EQ(Focus(), form_->Edit1);
    EXPECT_EQ(form_->Edit1->selectedText(), QStringLiteral("42"));
}

TEST_F(FocusTest, ActivationGivesTheFocusBackToTheControlThatHeldItLast) {
    for (QWidget* control : std::vector<QWidget*>{form_->Button3, form_->GroupBox1, form_->Edit3}) {
        SCOPED_TRACE(Name(control));
        Start(control);
        Reactivate(form_.get());
        EXPECT_EQ(Focus(), control);
    }
    // The last control in the loop was Edit3, so Button3 must have given up the default look it
    // had in the first round.
    EXPECT_FALSE(form_->Button3->isDefault());
}

TEST_F(FocusTest, TheFocusComesBackAfterTheWindowWasDisabledMeanwhile) {
    // While a failure box is open the program's windows are disabled, which
    // makes Qt forget the form's focus widget.
    for (const bool enable_before_activation : {true, false}) {
        SCOPED_TRACE(enable_before_activation ? "enabled, then activated" : "activated, then enabled");
        Start(form_->Button3);
        // A disabled window cannot hold the keyboard focus, so Button3 loses it here and not
        // merely through the change of active window.
        form_->setEnabled(false);
        {
            QWidget box;
            box.resize(80, 40);
            box.show();
            box.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        }
        if (enable_before_activation) form_->setEnabled(true);
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        // In this order the form is active while still disabled and Button3 cannot take the focus
        // yet, so the focus has to come back on enabling. In the other order it has to come back
        // on activation.
        if (!enable_before_activation) form_->setEnabled(true);
        EXPECT_EQ(Focus(), form_->Button3) << Name(Focus());
        EXPECT_TRUE(form_->Button3->isDefault());
    }
}

// Takes the focus away from a control as soon as it gets it.
class FocusThief : public QObject {
public:
    FocusThief(QWidget* victim, QWidget* taker) : victim_(victim), taker_(taker) {
        // Qt drops an event filter when the filter object is destroyed, so the theft ends with the
        // thief's scope.
        victim->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == victim_ && event->type() == QEvent::FocusIn) taker_->setFocus(Qt::OtherFocusReason);
        // Returning false lets the victim handle its FocusIn as usual, although the focus has
        // already moved on by then.
        return false;
    }

private:
    QWidget* victim_;
    QWidget* taker_;
};

TEST_F(FocusTest, APressOnAButtonThatGetsNoFocusIsDropped) {
    // One spy covers both halves: the count is 0 while the focus is stolen and 1 after the same
    // click without the thief, which shows that the lost focus is what dropped the earlier
    // presses.
    QSignalSpy clicks(form_->Button2, &QPushButton::clicked);
    {
        FocusThief thief(form_->Button2, form_->Edit1);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QTest::mouseDClick(form_->Button2, Qt::LeftButton);
        EXPECT_EQ(Focus(), form_->Edit1);
        EXPECT_EQ(clicks.count(), 0);
    }
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    EXPECT_EQ(Focus(), form_->Button2);
    EXPECT_EQ(clicks.count(), 1) << "a press on the focused button clicks";
}

}  // namespace
