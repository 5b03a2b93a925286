// Automatic sizes: a label takes its caption's one-line extent ("&" marks an
// accelerator, tabs expanded), an edit box its font's line height + 8.
#include <QFontMetrics>

#include "tests/support/window_fixture.h"
#include "ui/look/classic_look.h"

namespace {

TEST_F(WindowTest, LabelFollowsItsCaptionAndFontWithItsLeftEdgeInPlace) {
    ui::TLabel* label = Form().Label3;
    // Taken before any change, so both comparisons below also prove that the corner has not moved.
    const QPoint corner = label->BoundsRect().topLeft();
    label->SetCaption(QStringLiteral("Итог"));
    EXPECT_EQ(label->BoundsRect(), QRect(corner, ui::CaptionExtent(label->Font(), QStringLiteral("Итог"))));
    const QFont small = ui::MakeFont(-11, ui::TFontStyle::fsNone);
    label->SetFont(small, ui::TColor::clWindowText);
    EXPECT_EQ(label->BoundsRect(), QRect(corner, ui::CaptionExtent(small, QStringLiteral("Итог"))));
    // A literal height, because the rectangles above are computed with the same font and would
    // follow any change in its metrics.
    EXPECT_EQ(label->BoundsRect().height(), 13);
}

TEST_F(WindowTest, EditBoxHeightFollowsItsFont) {
    ui::TEdit* edit = Form().Edit3;
    const QRect before = edit->geometry();
    // Grows from 11 to 32 pixels, then shrinks; -19 must stay last, since the check after the loop
    // expects its height.
    for (int height : {-11, -32, -19}) {
        edit->SetFont(ui::MakeFont(height, ui::TFontStyle::fsNone), ui::TColor::clWindowText);
        EXPECT_EQ(edit->height(), QFontMetrics(edit->font()).height() + 8) << height;
        // Compared with the geometry from before the loop, so drift adding up over several font
        // changes fails too.
        EXPECT_EQ(edit->pos(), before.topLeft());
        EXPECT_EQ(edit->width(), before.width());
    }
    EXPECT_EQ(edit->height(), 30);  // 22 + 8 at 19 pixels
}

}  // namespace
