// Whole operations by mouse and keyboard events: type the operands, click a
// button, read the result box.
#include "calc/calc.h"
#include "tests/support/window_fixture.h"

namespace {

TEST_F(WindowTest, EachButtonRunsItsOperationIntoTheResultBox) {
    calc::SetDecimalSeparator('.');
    const struct {
        ui::TButton* button;
        const char *first, *second, *result;
    } cases[] = {
        {Form().Button1, "1.5", "2", "3.5"},
        {Form().Button2, "10", "4.25", "5.75"},
        {Form().Button3, "12", "-3", "-36"},
        {Form().Button4, "1", "8", "0.125"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        for (auto [edit, text] : {std::pair{Form().Edit1, c.first}, std::pair{Form().Edit2, c.second}}) {
            QTest::mouseClick(edit, Qt::LeftButton);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        QTest::keyClicks(Form().Edit3, QStringLiteral("typed"));  // the result box takes typing too
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(Form().Edit3->text(), QString::fromLatin1(c.result));
        EXPECT_EQ(QApplication::focusWidget(), c.button);
        EXPECT_EQ(Form().Edit1->text(), QString::fromLatin1(c.first));
        EXPECT_EQ(Form().Edit2->text(), QString::fromLatin1(c.second));
    }
}

TEST_F(WindowTest, SpaceOnAFocusedButtonClicksIt) {
    calc::SetDecimalSeparator('.');
    QTest::keyClicks(Form().Edit1, QStringLiteral("6"));
    QTest::keyClicks(Form().Edit2, QStringLiteral("7"));
    QTest::mouseClick(Form().Button3, Qt::LeftButton);
    Form().Edit3->clear();
    QTest::keyClick(Form().Button3, Qt::Key_Space);
    EXPECT_EQ(Form().Edit3->text(), QStringLiteral("42"));
}

}  // namespace
