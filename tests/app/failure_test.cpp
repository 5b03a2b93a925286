// A failed operation: the failure box shows the message (with the operand's
// text as typed), and after its OK the window has its focus where it was and
// the result box its old text.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "calc/calc.h"
#include "tests/support/separator_scope.h"
#include "tests/support/window_fixture.h"

namespace {

// Waits for the modal box from inside its own event loop, notes its text and
// presses its OK button with the mouse.
class BoxCloser {
public:
    BoxCloser() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                if (++polls_ > 300) timer_.stop();  // give up after 3 s: the test fails
                return;
            }
            timer_.stop();
            text = box->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) QTest::mouseClick(ok, Qt::LeftButton);
        });
        timer_.start();
    }
    QString text;

private:
    QTimer timer_;
    int polls_ = 0;
};

TEST_F(WindowTest, AFailedOperationShowsTheBoxThenTheFocusIsBack) {
    const test_support::SeparatorScope point('.');
    TypeText(Form().Edit1, QStringLiteral("абв"));
    QTest::keyClicks(Form().Edit2, QStringLiteral("1"));
    QTest::keyClicks(Form().Edit3, QStringLiteral("earlier"));
    BoxCloser closer;
    QTest::mouseClick(Form().Button1, Qt::LeftButton);  // returns once the box is closed
    EXPECT_TRUE(closer.text.startsWith(QStringLiteral("'абв' is not a valid floating point value")))
        << closer.text.toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    EXPECT_EQ(QApplication::focusWidget(), Form().Button1);
    EXPECT_EQ(Form().Edit3->text(), QStringLiteral("earlier"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The window takes input again: the same press fails the same way.
    BoxCloser again;
    QTest::keyClick(Form().Button1, Qt::Key_Space);
    EXPECT_EQ(again.text, closer.text);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    EXPECT_EQ(QApplication::focusWidget(), Form().Button1);
}

TEST_F(WindowTest, AFailureAfterAClickReturnsTheFocusToTheClickedButton) {
    const test_support::SeparatorScope point('.');
    QTest::keyClicks(Form().Edit1, QStringLiteral("1"));
    QTest::keyClicks(Form().Edit2, QStringLiteral("0"));
    QTest::mouseClick(Form().Edit2, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), Form().Edit2);
    BoxCloser closer;
    QTest::mouseClick(Form().Button4, Qt::LeftButton);  // 1 / 0
    EXPECT_FALSE(closer.text.isEmpty());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    EXPECT_EQ(QApplication::focusWidget(), Form().Button4);
    EXPECT_TRUE(Form().Edit3->text().isEmpty());
}

}  // namespace
