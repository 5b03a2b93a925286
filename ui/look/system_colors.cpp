#include "ui/look/system_colors.h"

#include <QApplication>
#include <QGuiApplication>
#include <array>
#include <optional>

#include "ui/look/contrast.h"

namespace ui {

namespace {

// The one place that says which palette role stands for which system colour.
constexpr QPalette::ColorRole RoleOf(TColor color) {
    switch (color) {
        case TColor::clBtnFace: return QPalette::Button;
        case TColor::clWindow: return QPalette::Base;
        case TColor::clWindowText: return QPalette::WindowText;
        case TColor::clBtnHighlight: return QPalette::Light;
        case TColor::clBtnShadow: return QPalette::Dark;
        case TColor::clRed: break;
    }
    return QPalette::NoRole;
}

struct RoleColor {
    QPalette::ColorRole role;
    QRgb rgb;
};

// The dark colours of GNOME's own dark theme, but for the edges. No colour
// darker than this face stands kNonTextContrast from it (black stands
// 1.71:1), so every edge colour is lighter than the face, each at least 3:1
// from it, in the light scheme's order (Shadow the dimmest, Light the
// brightest): a box's sunken edge shows where the box lies and which way it
// is lit, the etched frame shows its two lines.
// clang-format off
constexpr std::array<RoleColor, 17> kDarkColors = {{
    {QPalette::Window, 0xff353535},          // clBtnFace's neighbour: the form's own colour
    {QPalette::Button, 0xff353535},          // clBtnFace
    {QPalette::Base, 0xff2d2d2d},            // clWindow
    {QPalette::AlternateBase, 0xff323232},
    {QPalette::WindowText, 0xffeeeeec},      // clWindowText
    {QPalette::Text, 0xffeeeeec},
    {QPalette::ButtonText, 0xffeeeeec},
    {QPalette::BrightText, 0xffffffff},
    {QPalette::Light, 0xffc0c0c0},           // clBtnHighlight, 6.7:1
    {QPalette::Midlight, 0xffa8a8a8},        // 5.2:1
    {QPalette::Mid, 0xff969696},             // 4.2:1
    {QPalette::Dark, 0xff8c8c8c},            // clBtnShadow, 3.6:1
    {QPalette::Shadow, 0xff808080},          // 3.1:1
    {QPalette::Highlight, 0xff15539e},
    {QPalette::HighlightedText, 0xffffffff},
    {QPalette::ToolTipBase, 0xff1e1e1e},
    {QPalette::ToolTipText, 0xffeeeeec},
}};
// clang-format on
constexpr QRgb kDarkDisabledText = 0xff8b8e8f;

// The palette Qt started with, kept the first time another one is applied.
std::optional<QPalette> start_palette;

void Apply(const QPalette& palette) {
    if (!start_palette) start_palette = QGuiApplication::palette();
    // The usual answer, light on a light desktop, changes nothing: no repaint.
    if (palette == QGuiApplication::palette()) return;
    QApplication::setPalette(palette);
}

// clRed on a face. The buttons' captions drawn in it are 14 pt bold, large
// text, which needs kLargeTextContrast. On a face darker than red: red mixed
// with white in the least step that reaches kTextContrast (white where none
// does), as in the dark scheme. On a lighter face: pure red where it reaches
// kLargeTextContrast, as on the light scheme's face; else red moved towards
// white or towards black, whichever reaches it in fewer steps (black on a
// tie). Black always reaches it there, and comes first on every such face:
// on the darkest of them, as light as red, darkening takes 139 steps and
// lightening 214; on a lighter face darkening takes fewer, lightening more,
// and above a luminance of 0.3 none reaches it.
QColor RedOn(const QColor& face) {
    const QColor red(255, 0, 0);
    if (RelativeLuminance(face) < RelativeLuminance(red)) {
        for (int white = 0; white < 255; ++white) {
            const QColor mixed(255, white, white);
            if (ContrastRatio(mixed, face) >= kTextContrast) return mixed;
        }
        return QColor(255, 255, 255);
    }
    if (ContrastRatio(red, face) >= kLargeTextContrast) return red;
    for (int step = 1; step < 255; ++step) {
        const QColor darker(255 - step, 0, 0);
        if (ContrastRatio(darker, face) >= kLargeTextContrast) return darker;
        const QColor lighter(255, step, step);
        if (ContrastRatio(lighter, face) >= kLargeTextContrast) return lighter;
    }
    return QColor(0, 0, 0);
}

}  // namespace

QColor ColorToRGB(TColor color) {
    const QPalette palette = QGuiApplication::palette();
    if (color == TColor::clRed) return RedOn(palette.color(QPalette::Active, QPalette::Button));
    return palette.color(QPalette::Active, RoleOf(color));
}

QPalette SchemePalette(ColorScheme scheme) {
    const QPalette start = start_palette ? *start_palette : QGuiApplication::palette();
    if (scheme == ColorScheme::Light) return start;
    QPalette dark = start;
    for (const RoleColor& entry : kDarkColors) dark.setColor(entry.role, QColor::fromRgb(entry.rgb));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor::fromRgb(kDarkDisabledText));
    dark.setColor(QPalette::PlaceholderText, QColor::fromRgb(kDarkDisabledText));
    return dark;
}

void ApplyColorScheme(ColorScheme scheme) { Apply(SchemePalette(scheme)); }

void ApplyDesktopPalette(const QPalette& palette) { Apply(palette); }

}  // namespace ui
