// A failure that escapes an event handler reaches the failure box: through
// real clicks and key presses on a form, with the application object of the
// program. The handlers run through TApplication::Guarded, as the program's
// do, so no failure unwinds through Qt's frames (which ends the program on
// 32-bit ARM).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <stdexcept>

#include "calc/calc.h"
#include "tests/support/box_watch.h"
#include "ui/shell/application.h"

namespace {

// A form with a button and an edit box whose handlers run `action`.
class TestForm : public QWidget {
public:
    // Both signals end in the same Run(), so a mouse click and Return in the edit box take one
    // guarded path. The form is parent of the layout and both controls and deletes them with
    // itself.
    TestForm() {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("Go"), this);
        layout->addWidget(edit);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this] { Run(); });
        connect(edit, &QLineEdit::returnPressed, this, [this] { Run(); });
        resize(200, 120);
    }
    // The count rises before the action runs, so a handler that throws is still counted. That lets
    // the tests tell "the handler was entered and failed" from "the event never arrived".
    void Run() {
        ui::TApplication::Guarded([this] {
            ++runs;
            if (action) action();
        });
    }

    QLineEdit* edit;
    QPushButton* button;
    // Empty until a test sets it; Run() then counts the call and does nothing else, which stands
    // for a handler that succeeds.
    std::function<void()> action;
    int runs = 0;
};

// A click as the windowing system delivers it: through the window, where a
// modal box blocks it.
void ClickThroughWindow(QWidget* widget) {
    // windowHandle() is null until the form has a native window, so the form must have been shown
    // first. The event goes to the window, so the point has to be in window coordinates, not in
    // those of the widget.
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window, widget->rect().center()));
}

class FailureBoxTest : public testing::Test {
protected:
    // Keys sent to the window go to its focus widget, and focus needs an active window, hence the
    // wait. When the assertion fails, GoogleTest skips the test body.
    void SetUp() override {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    TestForm form;
};

// `message` is what the handler throws and `shown` the whole text expected in the box: "Floating
// point division by zero" gains a full stop, while "Сбой!" stays as it is.
struct MessageCase {
    std::string message;
    QString shown;
    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }
};

class FailureBoxMessageTest : public FailureBoxTest, public testing::WithParamInterface<MessageCase> {};

// The watch is set up before the click because the box opens during it: Seen() is asked for right
// after the click returns. The callback looks at the box while it is open.
TEST_P(FailureBoxMessageTest, ClickShowsOneStopBoxWithTitleAndPlainText) {
    const MessageCase& c = GetParam();
    form.action = [&c] { throw calc::EConvertError(c.message); };
    BoxWatch watch([&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), Application->Caption());
        EXPECT_EQ(box.text(), c.shown);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        // The assertion guards front() on the next line, which needs a non-empty list. Inside the
        // lambda it only leaves the callback; the rest of the test still runs.
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.standardButton(box.buttons().front()), QMessageBox::Ok);
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box.parentWidget(), &form);
        // What is drawn: the label holds the text literally, as plain text.
        bool label_found = false;
        for (QLabel* label : box.findChildren<QLabel*>())
            if (label->text() == c.shown && label->textFormat() == Qt::PlainText) label_found = true;
        // For the empty message no matching label is asked for; the earlier check that the box's
        // text is empty has to do.
        EXPECT_TRUE(label_found || c.shown.isEmpty());
    });
    ClickThroughWindow(form.button);
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(watch.MessageBoxes(), 1);
    EXPECT_EQ(form.runs, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Messages, FailureBoxMessageTest,
    testing::Values(
        MessageCase{"Floating point division by zero",
                    QStringLiteral("Floating point division by zero.")},
        MessageCase{"'abc' is not a valid floating point value",
                    QStringLiteral("'abc' is not a valid floating point value.")},
        MessageCase{"'<b>x</b>' is not a valid floating point value",
                    QStringLiteral("'<b>x</b>' is not a valid floating point value.")},
        MessageCase{"'1,5' is not a valid floating point value",
                    QStringLiteral("'1,5' is not a valid floating point value.")},
        MessageCase{"Сбой!", QStringLiteral("Сбой!")}, MessageCase{"", QString()}));
// clang-format on

TEST_F(FailureBoxTest, EveryKindOfExceptionAndEventIsGuarded) {
    // Each row pairs a way to reach the handler with something to throw. The action is stored in
    // the form first, and the trigger then makes Run() call it.
    struct Case {
        const char* what;
        std::function<void(TestForm&)> trigger;
        std::function<void()> action;
        QString shown;
    } cases[] = {
        // clang-format off
        {"click, std::runtime_error", [](TestForm& f) { ClickThroughWindow(f.button); },
         [] { throw std::runtime_error("Disk on fire"); }, QStringLiteral("Disk on fire.")},
        {"key press in an edit box",
         [](TestForm& f) {
             // The key is sent to the window, not to the edit box, so the edit box must have the
             // focus for Return to reach it.
             f.edit->setFocus();
             QTest::keyClick(f.windowHandle(), Qt::Key_Return);
         },
         [] { throw calc::EOverflow("Floating point overflow"); },
         QStringLiteral("Floating point overflow.")},
        {"queued call",
         [](TestForm& f) {
             // Run() is only posted here and starts when processEvents() delivers it, so this
             // failure comes out of a queued call instead of an input event.
             QMetaObject::invokeMethod(&f, [&f] { f.Run(); }, Qt::QueuedConnection);
             QCoreApplication::processEvents();
         },
         [] { throw calc::EInvalidOp("Invalid floating point operation"); },
         QStringLiteral("Invalid floating point operation.")},
        {"not an std::exception", [](TestForm& f) { ClickThroughWindow(f.button); },
         [] { throw 7; }, QString()},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.action = c.action;
        // The form is shared by all rows and its count keeps growing, so each row compares with
        // the count taken just before its trigger.
        int runs = form.runs;
        // The starting text tells a box with an empty text from no box at all: the thrown int
        // expects an empty text, which an unset string would match by accident.
        QString text = QStringLiteral("no box");
        BoxWatch watch([&](QMessageBox& box) { text = box.text(); });
        c.trigger(form);
        EXPECT_EQ(form.runs, runs + 1);
        EXPECT_TRUE(watch.Seen());
        EXPECT_EQ(text, c.shown);
    }
}

TEST_F(FailureBoxTest, WindowRefusesClicksWhileTheBoxIsOpen) {
    form.action = [] { throw calc::EZeroDivide("Floating point division by zero"); };
    BoxWatch watch([&](QMessageBox&) {
        ClickThroughWindow(form.button);
        ClickThroughWindow(form.button);
        // Space would press a push button that has the focus, so the keyboard is tried as well as
        // the mouse. processEvents() then delivers what is still queued before the count is read.
        QTest::keyClick(form.windowHandle(), Qt::Key_Space);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.runs, 1);
    });
    ClickThroughWindow(form.button);
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(watch.MessageBoxes(), 1);
    // Counted again once the box is gone: input that was merely held back and delivered afterwards
    // would make this more than 1.
    EXPECT_EQ(form.runs, 1);
}

TEST_F(FailureBoxTest, AfterOkTheProgramGoesOnAndTheSameClickFailsAgain) {
    form.action = [] { throw calc::EZeroDivide("Floating point division by zero"); };
    // The fixture's form is new for each test, so the count starts at 0 and equals the round
    // number after each click.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        BoxWatch watch;
        ClickThroughWindow(form.button);
        EXPECT_TRUE(watch.Seen());
        EXPECT_EQ(watch.MessageBoxes(), 1);
        EXPECT_EQ(form.runs, round);
        // The form has to be active again before the next round clicks it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Run() still counts a call with an empty action, so the two failures and this success make 3.
    form.action = nullptr;  // a handler that succeeds runs as usual
    ClickThroughWindow(form.button);
    EXPECT_EQ(form.runs, 3);
}

TEST_F(FailureBoxTest, FocusReturnsToTheControlThatHadIt) {
    form.action = [] { throw calc::EConvertError("'x' is not a valid floating point value"); };
    form.edit->setFocus();
    // Without this the last check could not show that the focus came back, only that it was there.
    ASSERT_EQ(QApplication::focusWidget(), form.edit);
    BoxWatch watch;
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(watch.Seen());
    // Activation comes back through the event loop, and focusWidget() is only meaningful once the
    // form is active, so the wait has to come before the two checks.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::activeWindow(), &form);
    EXPECT_EQ(QApplication::focusWidget(), form.edit);
}

// Presses grab the mouse, then the handler fails.
class GrabbingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The grab is taken before the throw and nothing in this handler releases it, so it is still
    // held when the exception reaches Guarded().
    void mousePressEvent(QMouseEvent*) override {
        ui::TApplication::Guarded([this] {
            grabMouse();
            throw calc::EOverflow("Floating point overflow");
        });
    }
};

TEST_F(FailureBoxTest, EndsAMouseGrab) {
    auto* button = new GrabbingButton(QStringLiteral("Grab"), &form);
    // A child added to a form that is already visible stays hidden until it is shown. It is
    // outside the layout but stacked on top as the newest child, so a press at its centre reaches
    // it.
    button->show();
    // Starts as the button, not as null, so that a null afterwards proves the callback ran and
    // found no grabber.
    QWidget* grabber_during_box = button;
    BoxWatch watch([&](QMessageBox&) { grabber_during_box = QWidget::mouseGrabber(); });
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, button->mapTo(&form, button->rect().center()));
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(grabber_during_box, nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Completes the press, so that no mouse button is left down for later tests.
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {},
                        button->mapTo(&form, button->rect().center()));
}

TEST_F(FailureBoxTest, ScreenReaderFindsTextAndTheOneButton) {
    form.action = [] { throw calc::EZeroDivide("Floating point division by zero"); };
    QStringList texts;
    int buttons = 0;
    QString button_name;
    BoxWatch watch([&](QMessageBox& box) {
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&box);
        ASSERT_NE(root, nullptr);
        // The lambda calls itself to go down the accessibility tree, which is why it is held in a
        // std::function. It collects every static text but counts the push buttons, since only the
        // buttons must be unique.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            if (node->role() == QAccessible::StaticText) texts << node->text(QAccessible::Name);
            if (node->role() == QAccessible::PushButton) {
                ++buttons;
                button_name = node->text(QAccessible::Name);
            }
            for (int i = 0; i < node->childCount(); ++i)
                if (QAccessibleInterface* child = node->child(i)) walk(child);
        };
        walk(root);
    });
    ClickThroughWindow(form.button);
    EXPECT_TRUE(watch.Seen());
    EXPECT_TRUE(texts.contains(QStringLiteral("Floating point division by zero.")))
        << texts.join('|').toStdString();
    EXPECT_EQ(buttons, 1);
    // The accessible name may carry the "&" that marks a keyboard shortcut, so it is removed
    // before the comparison.
    EXPECT_EQ(button_name.remove(QLatin1Char('&')), QStringLiteral("OK"));
}

}  // namespace
