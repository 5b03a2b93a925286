/*
 * Reduces each colour to one luminance and compares two of those as a ratio.
 */
#include "ui/look/contrast.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double x = RelativeLuminance(a);
    const double y = RelativeLuminance(b);
    // The larger luminance goes on top, so argument order does not matter; 0.05 keeps black from
    // dividing by zero.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace ui
