// A failed operation: the failure box shows the message (with the operand's
// text as typed), and after its OK the window has its focus where it was and
// the result box its old text.
#include <QClipboard>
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

TEST_F(WindowTest, APastedTextWithANulFailsWhole) {
    // The box shows the NUL and what follows; the conversion alone would
    // stop at the NUL and take 1, and 1 + 2 would give 3. The box's text is
    // not a number, in either box, and the message marks where the NUL is.
    const test_support::SeparatorScope point('.');
    const QChar nul(u'\0');
    const struct {
        QString edit1, edit2, quoted;
    } cases[] = {
        {QStringLiteral("1") + nul + QStringLiteral("garbage"), QStringLiteral("2"),
         QStringLiteral("1\uFFFDgarbage")},
        {QStringLiteral("1"), QStringLiteral("2") + nul, QStringLiteral("2\uFFFD")},
        {nul, QStringLiteral("2"), QStringLiteral("\uFFFD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted.toStdString());
        for (ui::TEdit* box : {Form().Edit1, Form().Edit2, Form().Edit3}) box->clear();
        // Pasted, as such a text comes in.
        for (const auto& [box, text] : {std::pair{Form().Edit1, c.edit1}, std::pair{Form().Edit2, c.edit2}}) {
            QApplication::clipboard()->setText(text);
            ASSERT_EQ(QApplication::clipboard()->text(), text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(box->text(), text);
        }
        QTest::keyClicks(Form().Edit3, QStringLiteral("earlier"));
        BoxCloser closer;
        QTest::mouseClick(Form().Button1, Qt::LeftButton);
        EXPECT_EQ(closer.text.toStdString(),
                  "'" + c.quoted.toStdString() + "' is not a valid floating point value.");
        EXPECT_EQ(Form().Edit3->text(), QStringLiteral("earlier"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    }
    // An empty box still stops the press before any conversion.
    Form().Edit2->clear();
    BoxCloser none;
    QTest::mouseClick(Form().Button1, Qt::LeftButton);
    EXPECT_TRUE(none.text.isEmpty());
}

}  // namespace
