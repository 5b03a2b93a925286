// Text measurement as the layout rules use it: "&" marks an accelerator,
// tabs are expanded, a caption is one line.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "ui/look/classic_look.h"

namespace {

TEST(CaptionExtent, AmpersandMarksAnAcceleratorAndTabsExpand) {
    const QFont font = ui::MakeFont(-11, ui::TFontStyle::fsBold);
    const int plain = ui::CaptionExtent(font, QStringLiteral("Ok")).width();
    EXPECT_EQ(ui::CaptionExtent(font, QStringLiteral("&Ok")).width(), plain);
    EXPECT_GT(ui::CaptionExtent(font, QStringLiteral("&&Ok")).width(), plain);  // a literal "&"
    EXPECT_GE(ui::CaptionExtent(font, QStringLiteral("O\tk")).width(),
              plain + QFontMetrics(font).horizontalAdvance(' '));
    EXPECT_EQ(ui::CaptionExtent(font, QStringLiteral("O\nk")).height(),
              QFontMetrics(font).height());  // one line
}

}  // namespace
