// What a box answers a screen reader about its text's places and its edits:
// each character stands where the box puts its caret before and after it,
// a range covers its characters and is clamped to the text, and an edit
// answers whether all of it was made, changing nothing where it was not.
#include "ui/controls/edit_accessible.h"

#include <QAccessible>
#include <climits>

#include "tests/support/window_fixture.h"

namespace {

struct CaretAccess : QLineEdit {
    using QLineEdit::cursorRect;
};
constexpr int kCaretLead = 5;  // the caret stands 5 pixels into its rectangle

ui::EditAccessible* AccessibleOf(ui::TEdit* edit) {
    return dynamic_cast<ui::EditAccessible*>(QAccessible::queryAccessibleInterface(edit));
}

// The caret's x on the screen with the caret at `offset`, as the box draws it.
int CaretX(ui::TEdit* edit, int offset) {
    edit->setCursorPosition(offset);
    const QRect caret = (edit->*&CaretAccess::cursorRect)();
    return edit->mapToGlobal(caret.topLeft()).x() + kCaretLead;
}

TEST_F(WindowTest, CharactersStandBetweenTheCaretsPlaces) {
    ui::TEdit* edit = Form().Edit1;
    ui::EditAccessible* box = AccessibleOf(edit);
    ASSERT_NE(box, nullptr);
    for (const QString& text :
         {QStringLiteral("-12.5"), QStringLiteral("1.5E+20"), QStringLiteral("число 3,5")}) {
        SCOPED_TRACE(text.toStdString());
        edit->SetText(text);
        for (int i = 0; i < text.size(); ++i) {
            const int caret = edit->cursorPosition();
            const QRect place = box->characterRect(i);
            EXPECT_EQ(box->RangeRect(i, i + 1), place);
            EXPECT_EQ(edit->cursorPosition(), caret);
            EXPECT_NEAR(place.left(), CaretX(edit, i), 1) << i;
            EXPECT_NEAR(place.left() + place.width(), CaretX(edit, i + 1), 1) << i;
        }
        edit->setCursorPosition(0);
    }
}

TEST_F(WindowTest, ARangeCoversItsCharactersClampedToTheText) {
    ui::TEdit* edit = Form().Edit1;
    ui::EditAccessible* box = AccessibleOf(edit);
    ASSERT_NE(box, nullptr);
    edit->SetText(QStringLiteral("3.5"));
    const QRect whole = box->characterRect(0).united(box->characterRect(1)).united(box->characterRect(2));
    for (const auto& [start, end] :
         {std::pair{0, 3}, {0, 4}, {0, -1}, {0, INT_MAX}, {-5, 3}, {INT_MIN, INT_MAX}})
        EXPECT_EQ(box->RangeRect(start, end), whole) << start << ".." << end;
    EXPECT_EQ(box->RangeRect(1, 3), box->characterRect(1).united(box->characterRect(2)));
    for (const auto& [start, end] : {std::pair{2, 1}, {3, 3}, {3, INT_MAX}, {INT_MAX, INT_MAX}})
        EXPECT_TRUE(box->RangeRect(start, end).isNull()) << start << ".." << end;
    // The box's longest text: the range from one layout, its ends the first
    // and last characters'.
    edit->SetText(QString(edit->maxLength(), QLatin1Char('7')));
    const int n = edit->maxLength();
    const QRect range = box->RangeRect(0, n);
    EXPECT_EQ(range.left(), box->characterRect(0).left());
    EXPECT_EQ(range.right(), box->characterRect(n - 1).right());
    EXPECT_EQ(box->RangeRect(n - 1, INT_MAX), box->characterRect(n - 1));
}

TEST_F(WindowTest, EditsAnswerWhetherAllWasMade) {
    ui::TEdit* edit = Form().Edit1;
    ui::EditAccessible* box = AccessibleOf(edit);
    ASSERT_NE(box, nullptr);
    const struct {
        int start, end;
        const char* text;
        bool done;
        const char* after;
    } cases[] = {
        // clang-format off
        {-1, -1, "9", false, "3.5"},  {4, 4, "9", false, "3.5"},  {INT_MAX, INT_MAX, "9", false, "3.5"},
        {-1, 2, "", false, "3.5"},    {2, 1, "", false, "3.5"},   {0, 4, "", false, "3.5"},
        {3, 3, "9", true, "3.59"},    {0, 0, "-", true, "-3.5"},  {1, 3, "", true, "3"},
        {0, -1, "", true, ""},        {0, 3, "7", true, "7"},     {1, 2, ",", true, "3,5"},
        // clang-format on
    };
    for (const auto& c : cases) {
        edit->SetText(QStringLiteral("3.5"));
        EXPECT_EQ(box->Replace(c.start, c.end, QString::fromLatin1(c.text)), c.done)
            << c.start << ".." << c.end;
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.after)) << c.start << ".." << c.end;
    }
    const QString mebibyte(1 << 20, QLatin1Char('7'));
    EXPECT_FALSE(box->Replace(0, -1, mebibyte));
    EXPECT_EQ(edit->text().size(), edit->maxLength());
}

TEST_F(WindowTest, ReadingARangeClampsItToTheText) {
    ui::TEdit* edit = Form().Edit1;
    ui::EditAccessible* box = AccessibleOf(edit);
    ASSERT_NE(box, nullptr);
    edit->SetText(QStringLiteral("3.5"));
    const struct {
        int start, end;
        const char* text;
    } cases[] = {{0, INT_MAX, "3.5"}, {0, -1, "3.5"}, {-5, 2, "3."},
                 {1, 99, ".5"},       {2, 1, ""},     {INT_MAX, INT_MAX, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(box->text(c.start, c.end), QString::fromLatin1(c.text)) << c.start << ".." << c.end;
}

}  // namespace
