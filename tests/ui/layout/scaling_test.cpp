// The scaling rule as a pure function of (layout, P, M), on the window's own
// layout data.
#include <gtest/gtest.h>

#include <climits>
#include <string_view>

#include "app/Unit1.h"
#include "ui/layout/scaling.h"

namespace {

using ui::MulDiv;
using ui::Bounds;

struct MulDivCase {
    int number, numerator, denominator, expected;
};

// The fraction is rounded by its size, not upwards: 2.5 gives 3 and -2.5 gives -3. A result of -1
// also stands for a zero denominator or a quotient that does not fit an int, so a caller cannot
// tell these from a true -1. INT_MAX * 2 / 2 is valid although the product needs more than 32
// bits.
TEST(MulDiv, RoundsHalvesAwayFromZeroWithA64BitProduct) {
    // clang-format off
    const MulDivCase cases[] = {
        {8, 16, 13, 10},          // 9.85
        {16, 16, 13, 20},         // 19.69
        {-11, 120, 96, -14},      // -13.75
        {5, 1, 2, 3},             // 2.5
        {-5, 1, 2, -3},           // -2.5
        {5, -1, 2, -3},           // -2.5
        {-5, -1, -2, -3},         // 5 / -2
        {7, 1, -2, -4},           // -3.5
        {-7, -1, -2, -4},         // 7 / -2
        {1, 1, 3, 0},             // 0.33
        {2, 1, 3, 1},             // 0.67
        {-1, 1, 3, 0},            // -0.33
        {0, 5, 7, 0},
        {INT_MAX, 2, 2, INT_MAX},  // product beyond 32 bits
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MAX, 2, 1, -1},       // too large for an int
        {INT_MIN, -1, 1, -1},
        {5, 5, 0, -1},             // no denominator
    };
    // clang-format on
    for (const MulDivCase& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(FormFontHeight, FollowsTheScreenUnlessItIsTheDefaultThere) {
    const struct {
        // Most rows are -11 * dpi / 96 rounded: 120 gives -13.75, so -14, and 144 gives -16.5, so
        // -17. At 103 the same sum gives -11.8, yet -11 is expected, because a stored height that
        // is already the default there is kept. At 104 it no longer is, and -11.9 becomes -12.
        int pixels_per_inch, expected;
    } cases[] = {{96, -11}, {120, -14}, {144, -17}, {192, -22}, {95, -11}, {103, -11}, {104, -12}, {72, -8}};
    for (const auto& c : cases)
        EXPECT_EQ(ui::FormFontHeight(Form1Layout(), c.pixels_per_inch), c.expected) << c.pixels_per_inch;
}

struct Expected {
    std::string_view name;
    Bounds bounds;
    int font_height;
};

void ExpectScaled(int pixels_per_inch, int measured, int form_font_height,
                  std::span<const Expected> expected) {
    const ui::ScaledLayout scaled =
        ui::ScaleLayout(Form1Layout(), Form1Controls(), pixels_per_inch, measured);
    EXPECT_EQ(scaled.form_font_height, form_font_height);
    // Both sizes are asserted before the loop, which uses one index for three lists.
    ASSERT_EQ(scaled.controls.size(), Form1Controls().size());
    ASSERT_EQ(expected.size(), Form1Controls().size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(std::string(expected[i].name));
        // Ties each row to its control: the tables must keep the order of Form1Controls(), or
        // bounds would be compared with those of another control.
        ASSERT_EQ(Form1Controls()[i].name, expected[i].name);
        const Bounds& b = scaled.controls[i].bounds;
        const Bounds& e = expected[i].bounds;
        EXPECT_EQ(b.left, e.left);
        EXPECT_EQ(b.top, e.top);
        EXPECT_EQ(b.width, e.width);
        EXPECT_EQ(b.height, e.height);
        EXPECT_EQ(scaled.controls[i].font_height, expected[i].font_height);
    }
}

TEST(ScaleLayout, WorkedExampleAt120DpiWithTextHeight16) {
    // Edit boxes keep their stored height: theirs follows their font later.
    // clang-format off
    const Expected expected[] = {
        {"Label1", {10, 20, 175, 16}, -15},
        {"Label2", {10, 69, 173, 16}, -15},
        {"Label3", {39, 207, 191, 45}, -38},
        {"GroupBox1", {10, 108, 247, 90}, -14},
        {"Edit1", {10, 10, 247, 32}, -23},
        {"Button1", {20, 138, 50, 40}, -23},
        {"Edit2", {10, 59, 247, 32}, -23},
        {"Button2", {79, 138, 50, 40}, -23},
        {"Button3", {138, 138, 50, 40}, -23},
        {"Button4", {197, 138, 50, 40}, -23},
        {"Edit3", {39, 256, 189, 32}, -23},
    };
    // clang-format on
    ExpectScaled(120, 16, -14, expected);
}

TEST(ScaleLayout, TextHeightAsStoredScalesNothingButTheFormFont) {
    // clang-format off
    const Expected expected[] = {
        {"Label1", {8, 16, 142, 13}, -11},   {"Label2", {8, 56, 141, 13}, -11},
        {"Label3", {32, 168, 155, 37}, -32}, {"GroupBox1", {8, 88, 201, 73}, -14},
        {"Edit1", {8, 8, 201, 32}, -19},     {"Button1", {16, 112, 41, 33}, -19},
        {"Edit2", {8, 48, 201, 32}, -19},    {"Button2", {64, 112, 41, 33}, -19},
        {"Button3", {112, 112, 41, 33}, -19}, {"Button4", {160, 112, 41, 33}, -19},
        {"Edit3", {32, 208, 153, 32}, -19},
    };
    // clang-format on
    ExpectScaled(120, 13, -14, expected);
}

TEST(ScaleLayout, A96DpiScreenWhoseFontMeasuresLessShrinksTheLayout) {
    // 12/13, as a face with a "0" of 12 pixels at 11 pixels would give.
    // clang-format off
    const Expected expected[] = {
        {"Label1", {7, 15, 131, 12}, -9},    {"Label2", {7, 52, 131, 12}, -9},
        {"Label3", {30, 155, 143, 34}, -29}, {"GroupBox1", {7, 81, 186, 68}, -11},
        {"Edit1", {7, 7, 186, 32}, -17},     {"Button1", {15, 103, 38, 31}, -17},
        {"Edit2", {7, 44, 186, 32}, -17},    {"Button2", {59, 103, 38, 31}, -17},
        {"Button3", {103, 103, 38, 31}, -17}, {"Button4", {148, 103, 38, 31}, -17},
        {"Edit3", {30, 192, 141, 32}, -17},
    };
    // clang-format on
    ExpectScaled(96, 12, -11, expected);
}

TEST(ScaleLayout, EditFontsEqualToTheDefaultAtPKeepTheirHeight) {
    // At 168 dpi the default font is -19, the edit boxes' own: only the bold
    // and red fonts are rescaled (labels 5 pt -> 8 pt, buttons 8 pt -> 12 pt).
    const Expected expected[] = {
        {"Label1", {12, 25, 219, 20}, -19},   {"Label2", {12, 86, 217, 20}, -19},
        {"Label3", {49, 258, 239, 57}, -51},  {"GroupBox1", {12, 135, 310, 113}, -19},
        {"Edit1", {12, 12, 310, 32}, -19},    {"Button1", {25, 172, 63, 51}, -28},
        {"Edit2", {12, 74, 310, 32}, -19},    {"Button2", {98, 172, 64, 51}, -28},
        {"Button3", {172, 172, 63, 51}, -28}, {"Button4", {246, 172, 63, 51}, -28},
        {"Edit3", {49, 320, 236, 32}, -19},
    };
    ExpectScaled(168, 20, -19, expected);
}

}  // namespace
