/*
 * Turns a stored layout into pixel bounds and font heights. The form's font follows the screen
 * density first; the ratio of measured to stored text height then scales each control. When the
 * two heights match, stored bounds and the controls' own fonts pass through.
 */
#include "ui/layout/scaling.h"

namespace ui {

namespace {

// A font as stored, rescaled by M / D through its size in points at P.
int ScaledFontHeight(int height, int pixels_per_inch, int m, int d) {
    // Goes through whole points: at 96 pixels per inch -11 is 8 points, 16/13 makes that 10, and
    // the result is -13, where direct scaling gives -14.
    const int points = -MulDiv(height, 72, pixels_per_inch);
    const int scaled_points = MulDiv(points, m, d);
    return -MulDiv(scaled_points, pixels_per_inch, 72);
}

}  // namespace

int FormFontHeight(const TFormData& form, int pixels_per_inch) {
    if (pixels_per_inch != form.pixels_per_inch && form.font != DefaultFont(pixels_per_inch))
        return MulDiv(form.font.height, pixels_per_inch, form.pixels_per_inch);
    return form.font.height;
}

ScaledLayout ScaleLayout(const TFormData& form, std::span<const TControlData> controls, int pixels_per_inch,
                         int measured_text_height) {
    const int m = measured_text_height;
    const int d = form.text_height;
    ScaledLayout result{FormFontHeight(form, pixels_per_inch), {}};
    result.controls.reserve(controls.size());
    const TFontData default_font = DefaultFont(pixels_per_inch);
    for (const TControlData& c : controls) {
        ScaledControl out{{c.left, c.top, c.width, c.height},
                          c.parent_font ? result.form_font_height : c.font.height};
        if (m != d) {
            Bounds& b = out.bounds;
            b.left = MulDiv(c.left, m, d);
            b.top = MulDiv(c.top, m, d);
            // Scaling the right edge, not the width, keeps touching controls touching: left 5,
            // width 5 at 3/2 give edges 8 and 15, so width 7.
            b.width = MulDiv(c.left + c.width, m, d) - b.left;
            if (c.control_class != TControlClass::TEdit) b.height = MulDiv(c.top + c.height, m, d) - b.top;
            if (!c.parent_font && c.font != default_font)
                out.font_height = ScaledFontHeight(c.font.height, pixels_per_inch, m, d);
        }
        result.controls.push_back(out);
    }
    return result;
}

}  // namespace ui
