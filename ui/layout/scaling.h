// Scaling a layout to the screen: a pure function of the layout, the screen's
// pixels per inch (P) and the measured height of "0" in the form's font (M).
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "ui/layout/layout_data.h"

namespace ui {

// number * numerator / denominator with a 64-bit product, rounded to the
// nearest integer, halves away from zero; -1 when the denominator is 0 or the
// result does not fit an int.
constexpr int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = std::int64_t{number} * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::uint64_t magnitude = product < 0 ? 0 - std::uint64_t(product) : std::uint64_t(product);
    const std::uint64_t divisor =
        denominator < 0 ? 0 - std::uint64_t(std::int64_t{denominator}) : std::uint64_t(denominator);
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    const std::uint64_t limit = (std::uint64_t{1} << 31) - (negative ? 0 : 1);
    if (quotient > limit) return -1;
    return negative ? int(-std::int64_t(quotient)) : int(quotient);
}

// The platform's default font at P pixels per inch: 8 points, no style, window text.
constexpr TFontData DefaultFont(int pixels_per_inch) {
    return {-MulDiv(8, pixels_per_inch, 72), TFontStyle::fsNone, TColor::clWindowText};
}

struct Bounds {
    int left, top, width, height;
    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

struct ScaledControl {
    Bounds bounds;
    int font_height;  // the control's font after scaling (the form's for parent_font)
};

struct ScaledLayout {
    int form_font_height;
    std::vector<ScaledControl> controls;  // one per row, in the same order
};

// The form's font height at P alone, the first part of ScaleLayout: the font
// in which M is then measured.
int FormFontHeight(const TFormData& form, int pixels_per_inch);

// The whole rule. Edit boxes keep their stored height here (their height
// follows their font afterwards), as do the labels' sizes before auto-size.
ScaledLayout ScaleLayout(const TFormData& form, std::span<const TControlData> controls, int pixels_per_inch,
                         int measured_text_height);

}  // namespace ui
