// Whole operations by mouse and keyboard events: type the operands, click a
// button, read the result box, as text and as it shows.
#include <QDir>

#include "calc/calc.h"
#include "tests/support/separator_scope.h"
#include "tests/support/window_fixture.h"

namespace {

TEST_F(WindowTest, EachButtonRunsItsOperationIntoTheResultBox) {
    const test_support::SeparatorScope point('.');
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
    const test_support::SeparatorScope point('.');
    QTest::keyClicks(Form().Edit1, QStringLiteral("6"));
    QTest::keyClicks(Form().Edit2, QStringLiteral("7"));
    QTest::mouseClick(Form().Button3, Qt::LeftButton);
    Form().Edit3->clear();
    QTest::keyClick(Form().Button3, Qt::Key_Space);
    EXPECT_EQ(Form().Edit3->text(), QStringLiteral("42"));
}

// Replaces a box's text by typing, as a user does.
void TypeInto(ui::TEdit* edit, const char* text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// A result wider than the box shows from its first character with the caret
// before it: its leftmost pixels are those of a short result that begins with
// the same characters. Typing still leaves the caret after the typed text.
TEST_F(WindowTest, ALongResultShowsFromItsFirstCharacter) {
    const test_support::SeparatorScope point('.');
    ui::TEdit* box = Form().Edit3;
    const struct {
        ui::TButton* button;
        const char *first, *second, *result;
        // A result that fits the box and begins as `result` does.
        ui::TButton* short_button;
        const char *short_first, *short_second, *prefix;
    } cases[] = {
        // clang-format off
        {Form().Button4, "1", "3", "0.333333333333333", Form().Button4, "3", "10", "0.3"},
        {Form().Button3, "2", "-0.000123456789012345678", "-0.000246913578024691", Form().Button1, "-0.1", "0", "-0."},
        {Form().Button3, "18446744073709551616", "1", "1.84467440737096E19", Form().Button3, "1.8", "1", "1.8"},
        // clang-format on
    };
    auto run = [&](ui::TButton* button, const char* first, const char* second) {
        TypeInto(Form().Edit1, first);
        TypeInto(Form().Edit2, second);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        return box->grab().toImage();
    };
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const QImage shown = run(c.button, c.first, c.second);
        ASSERT_EQ(box->text().toStdString(), c.result);
        ASSERT_GT(QFontMetrics(box->font()).horizontalAdvance(box->text()), box->width());  // it does not fit
        shown.save(QStringLiteral(SCREENSHOT_DIR "/long-result-%1.png").arg(QLatin1String(c.result)));
        EXPECT_EQ(box->cursorPosition(), 0);
        EXPECT_FALSE(box->hasSelectedText());
        // The caret stands at the box's left edge, inside it.
        const int text_left = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        EXPECT_GE(text_left, 2);
        EXPECT_LE(text_left, 8);

        const QImage fitting = run(c.short_button, c.short_first, c.short_second);
        ASSERT_TRUE(box->text().startsWith(QLatin1String(c.prefix)));
        ASSERT_TRUE(QString::fromLatin1(c.result).startsWith(QLatin1String(c.prefix)));
        // The columns up to the end of the common beginning, short of the
        // next character's first column.
        const int end = text_left + QFontMetrics(box->font()).horizontalAdvance(QLatin1String(c.prefix)) - 2;
        int differing = 0, ink = 0;
        const QRgb base = Rgb(ui::TColor::clWindow);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x <= end; ++x) {
                differing += shown.pixel(x, y) != fitting.pixel(x, y);
                ink += shown.pixel(x, y) != base && x > 2 && y > 2 && y < shown.height() - 2;
            }
        EXPECT_EQ(differing, 0) << "the first columns are not the beginning of " << c.result;
        EXPECT_GT(ink, 20) << "no characters in the first columns";
    }
    // Typing is the user's: the caret follows the typed text, and the end
    // of a long typed text is in view.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("123456789012345678901234567890"));
    EXPECT_EQ(box->cursorPosition(), box->text().size());
    EXPECT_GT(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), box->width() / 2);
}

}  // namespace
