// How far apart two colours stand for the eye: WCAG 2's relative luminance
// and contrast ratio.
#pragma once

#include <QColor>

namespace ui {

// The colour's relative luminance: 0 for black, 1 for white, its sRGB
// channels made linear and weighted 0.2126, 0.7152, 0.0722.
double RelativeLuminance(const QColor& color);

// (L1 + 0.05) / (L2 + 0.05), the lighter colour's luminance above: 1 for
// equal colours, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// The contrast that text of any size needs against its background.
inline constexpr double kTextContrast = 4.5;

// The contrast that large text (18 pt, or 14 pt bold) needs.
inline constexpr double kLargeTextContrast = 3.0;

// The contrast that the lines telling where a control lies need against
// the colour around them.
inline constexpr double kNonTextContrast = 3.0;

}  // namespace ui
