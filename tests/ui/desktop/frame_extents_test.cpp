// Which frames a window manager tells are taken: those a real manager puts
// around the calculator's window (231 x 290), and none that leaves it no or
// little client area, has a negative side, or whose sides overflow an int.
#include <gtest/gtest.h>

#include <climits>

#include "ui/desktop/frame_extents.h"

namespace {

struct FrameCase {
    QMargins frame;  // left, top, right, bottom
    bool real;
};
constexpr int kBig = INT_MAX;
// clang-format off
const FrameCase kFrameCases[] = {
    {QMargins(0, 0, 0, 0), true},          // no frame at all
    {QMargins(4, 22, 6, 8), true},         // a title bar and borders
    {QMargins(57, 72, 58, 73), true},      // half the outer size, the most taken
    {QMargins(58, 0, 58, 0), false},       // one pixel more
    {QMargins(0, 73, 0, 73), false},
    {QMargins(120, 120, 120, 120), false},  // no client area left
    {QMargins(0, 200, 0, 0), false},
    {QMargins(-1, -1, -1, -1), false},     // 2^32 - 1 read as an int
    {QMargins(INT_MIN, 0, 0, 0), false},   // 2^31 read as an int
    {QMargins(kBig, kBig, kBig, kBig), false},  // sums past an int
    {QMargins(kBig, 0, 2, 0), false},
};
// clang-format on

TEST(FrameExtents, OnlyFramesARealManagerDrawsAreTaken) {
    for (const FrameCase& c : kFrameCases) {
        const QMargins& f = c.frame;
        EXPECT_EQ(ui::IsRealFrame(f, QSize(231, 290)), c.real)
            << f.left() << ", " << f.top() << ", " << f.right() << ", " << f.bottom();
    }
}

}  // namespace
