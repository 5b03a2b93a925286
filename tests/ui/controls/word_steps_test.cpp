// Ctrl+Right and Ctrl+Left in a box, as real key presses: the caret stops
// where a screen reader's words begin and end, so a number is one step, and
// Shift and Ctrl+Backspace/Delete take the same steps.
#include <vector>

#include "tests/support/window_fixture.h"

namespace {

struct Steps {
    const char* text;
    std::vector<int> forward;  // the caret's stops from the start
    std::vector<int> back;     // ... and from the end
};

// clang-format off
const Steps kSteps[] = {
    {"0.333333333333333",     {17},          {0}},
    {"-0.000246913578024691", {1, 21},       {1, 0}},
    {"1,75",                  {4},           {0}},
    {"-7E300",                {1, 6},        {1, 0}},
    {"3.5 + 1",               {4, 6, 7},     {6, 4, 0}},
    {"1..2",                  {1, 2, 3, 4},  {3, 2, 1, 0}},
};
// clang-format on

std::vector<int> StopsOf(ui::TEdit* edit, Qt::Key key, Qt::KeyboardModifiers modifiers, std::size_t count) {
    std::vector<int> stops;
    for (std::size_t i = 0; i < count + 1; ++i) {
        QTest::keyClick(edit, key, modifiers);
        stops.push_back(edit->cursorPosition());
    }
    return stops;
}

TEST_F(WindowTest, CtrlArrowsStopAtTheWordEdgesAScreenReaderReads) {
    ui::TEdit* edit = Form().Edit1;
    edit->setFocus();
    for (const Steps& s : kSteps) {
        SCOPED_TRACE(s.text);
        edit->SetText(QString::fromLatin1(s.text));
        const int end = int(edit->text().size());
        std::vector<int> forward = s.forward;
        forward.push_back(end);  // the caret at the end stays
        EXPECT_EQ(StopsOf(edit, Qt::Key_Right, Qt::ControlModifier, s.forward.size()), forward);
        std::vector<int> back = s.back;
        back.push_back(0);
        EXPECT_EQ(StopsOf(edit, Qt::Key_Left, Qt::ControlModifier, s.back.size()), back);
        EXPECT_EQ(edit->text(), QString::fromLatin1(s.text));
    }
}

TEST_F(WindowTest, ShiftCtrlArrowsSelectAndCtrlBackspaceDeletesWholeNumbers) {
    ui::TEdit* edit = Form().Edit1;
    edit->setFocus();
    edit->SetText(QStringLiteral("-0.000246913578024691"));
    QTest::keyClick(edit, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("0.000246913578024691"));
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("-"));
    edit->SetText(QStringLiteral("1,75 2"));
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
}

}  // namespace
