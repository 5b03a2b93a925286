// First focus, the focus given back on activation, select-all on entry, the
// active button's look, and presses on buttons that get no focus.
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "tests/ui/input/input_fixture.h"

namespace {

using FocusTest = FormTest;

std::vector<QPushButton*> Buttons(const Form& form) {
    return {form.Button1, form.Button2, form.Button3, form.Button4};
}

bool AccessibleDefault(QPushButton* button) {
    return QAccessible::queryAccessibleInterface(button)->state().defaultButton;
}

// Makes another window active and then the form again.
void Reactivate(QWidget* form) {
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
}

TEST_F(FocusTest, StartsOnTheFirstTabStopWithNoActiveButton) {
    EXPECT_EQ(Focus(), form->Edit1);
    for (QPushButton* button : Buttons(*form)) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(AccessibleDefault(button));
    }
}

TEST_F(FocusTest, TheFocusedButtonAloneShowsTheDefaultLook) {
    const QImage plain = form->Button3->grab().toImage();
    // Tab walks Button1, Edit2, Button2, Button3, Button4, Edit3.
    const std::vector<QWidget*> walk = {form->Button1, form->Edit2,   form->Button2,
                                        form->Button3, form->Button4, form->Edit3};
    for (QWidget* expected : walk) {
        Press(Qt::Key_Tab);
        ASSERT_EQ(Focus(), expected);
        for (QPushButton* button : Buttons(*form)) {
            SCOPED_TRACE(Name(button) + " with the focus on " + Name(expected));
            EXPECT_EQ(button->isDefault(), button == expected);
            EXPECT_EQ(AccessibleDefault(button), button == expected);
        }
        if (expected == form->Button3) {
            EXPECT_NE(form->Button3->grab().toImage(), plain) << "the default look is drawn";
        }
    }
    // Arrows to the group frame: a control that is not a button, so none is active.
    Start(form->Button2);
    Press(Qt::Key_Left);
    ASSERT_EQ(Focus(), form->GroupBox1);
    for (QPushButton* button : Buttons(*form)) EXPECT_FALSE(button->isDefault());
}

TEST_F(FocusTest, EnteringAnEditBoxSelectsAllButAMousePressPlacesTheCaret) {
    form->Edit2->setText(QStringLiteral("12345"));
    struct Way {
        const char* name;
        std::function<void()> enter;
        bool selects_all;
    };
    const Way ways[] = {
        {"Tab", [&] { Start(form->Button1); Press(Qt::Key_Tab); }, true},
        {"Shift+Tab", [&] { Start(form->Button2); Press(Qt::Key_Tab, Qt::ShiftModifier); }, true},
        {"Right", [&] { Start(form->Button1); Press(Qt::Key_Right); }, true},
        {"Left", [&] { Start(form->GroupBox1); Press(Qt::Key_Left); }, true},
        {"right press", [&] { Start(form->Edit1); QTest::mousePress(form->Edit2, Qt::RightButton); QTest::mouseRelease(form->Edit2, Qt::RightButton); }, true},
        {"left click", [&] { Start(form->Edit1); QTest::mouseClick(form->Edit2, Qt::LeftButton, {}, QPoint(4, 16)); }, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.enter();
        ASSERT_EQ(Focus(), form->Edit2);
        if (way.selects_all) {
            EXPECT_EQ(form->Edit2->selectedText(), QStringLiteral("12345"));
        } else {
            EXPECT_FALSE(form->Edit2->hasSelectedText());
            EXPECT_EQ(form->Edit2->cursorPosition(), 0) << "the caret goes where the press was";
        }
    }
}

TEST_F(FocusTest, ABoxWithoutTheFocusHidesItsSelection) {
    form->Edit1->setText(QStringLiteral("42"));
    Start(form->Button1);
    Press(Qt::Key_Left);
    ASSERT_EQ(form->Edit1->selectedText(), QStringLiteral("42"));
    Press(Qt::Key_Tab);
    EXPECT_FALSE(form->Edit1->hasSelectedText());
    // Also when the focus leaves with the window; it comes back selected.
    Start(form->Edit1);
    form->Edit1->selectAll();
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(form->Edit1->hasSelectedText());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(Focus(), form->Edit1);
    EXPECT_EQ(form->Edit1->selectedText(), QStringLiteral("42"));
}

TEST_F(FocusTest, ActivationGivesTheFocusBackToTheControlThatHeldItLast) {
    for (QWidget* control : std::vector<QWidget*>{form->Button3, form->GroupBox1, form->Edit3}) {
        SCOPED_TRACE(Name(control));
        Start(control);
        Reactivate(form.get());
        EXPECT_EQ(Focus(), control);
    }
    EXPECT_FALSE(form->Button3->isDefault());
}

TEST_F(FocusTest, TheFocusComesBackAfterTheWindowWasDisabledMeanwhile) {
    // While a failure box is open the program's windows are disabled, which
    // makes Qt forget the form's focus widget.
    for (const bool enable_before_activation : {true, false}) {
        SCOPED_TRACE(enable_before_activation ? "enabled, then activated" : "activated, then enabled");
        Start(form->Button3);
        form->setEnabled(false);
        {
            QWidget box;
            box.resize(80, 40);
            box.show();
            box.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        }
        if (enable_before_activation) form->setEnabled(true);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        if (!enable_before_activation) form->setEnabled(true);
        EXPECT_EQ(Focus(), form->Button3) << Name(Focus());
        EXPECT_TRUE(form->Button3->isDefault());
    }
}

// Takes the focus away from a control as soon as it gets it.
class FocusThief : public QObject {
public:
    FocusThief(QWidget* victim, QWidget* taker) : victim_(victim), taker_(taker) {
        victim->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == victim_ && event->type() == QEvent::FocusIn)
            taker_->setFocus(Qt::OtherFocusReason);
        return false;
    }

private:
    QWidget* victim_;
    QWidget* taker_;
};

TEST_F(FocusTest, APressOnAButtonThatGetsNoFocusIsDropped) {
    QSignalSpy clicks(form->Button2, &QPushButton::clicked);
    {
        FocusThief thief(form->Button2, form->Edit1);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        QTest::mouseDClick(form->Button2, Qt::LeftButton);
        EXPECT_EQ(Focus(), form->Edit1);
        EXPECT_EQ(clicks.count(), 0);
    }
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_EQ(Focus(), form->Button2);
    EXPECT_EQ(clicks.count(), 1) << "a press on the focused button clicks";
}

}  // namespace
