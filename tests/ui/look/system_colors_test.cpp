// The buttons' red on the faces of light and dark schemes: pure red on a
// light face where it stands 3:1, a darker red where it does not, a lighter
// red that text can be read in on a dark face; the dark scheme's edge
// colours against its face; and the contrast measure they are judged by.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>

#include "ui/look/contrast.h"
#include "ui/look/system_colors.h"

namespace {

using ui::ContrastRatio;

// WCAG 2's linear value of one sRGB channel.
double WcagLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Every 8-bit grey and every 8-bit value of each channel alone is measured
// as the formula says, and so is a 16-bit channel between two 8-bit ones.
TEST(RelativeLuminance, EveryChannelValueAsTheFormulaSays) {
    for (int i = 0; i < 256; ++i) {
        const double linear = WcagLinear(i / 255.0);
        EXPECT_DOUBLE_EQ(ui::RelativeLuminance(QColor(i, i, i)), (0.2126 + 0.7152 + 0.0722) * linear) << i;
        EXPECT_DOUBLE_EQ(ui::RelativeLuminance(QColor(i, 0, 0)), 0.2126 * linear) << i;
        EXPECT_DOUBLE_EQ(ui::RelativeLuminance(QColor(0, i, 0)), 0.7152 * linear) << i;
        EXPECT_DOUBLE_EQ(ui::RelativeLuminance(QColor(0, 0, i)), 0.0722 * linear) << i;
    }
    const QColor between = QColor::fromRgba64(1000, 0, 0);
    EXPECT_DOUBLE_EQ(ui::RelativeLuminance(between), 0.2126 * WcagLinear(1000 / 65535.0));
}

TEST(ContrastRatio, MeasuresAsWcagDoes) {
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {QColor(0x777777), QColor(0x777777), 1.0},
        {QColor(0xff0000), Qt::white, 4.00},
        {QColor(0xff0000), QColor(0x353535), 3.07},
        {QColor(0xff0000), QColor(0x31363b), 3.05},
        {QColor(0xff8080), QColor(0x353535), 5.05},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005)
            << c.a.name().toStdString() << " on " << c.b.name().toStdString();
        EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
    }
}

class RedOnFace : public testing::Test {
protected:
    void TearDown() override { ui::ApplyColorScheme(ui::ColorScheme::Light); }
    static void ApplyFace(const QColor& face) {
        QPalette palette = ui::SchemePalette(ui::ColorScheme::Light);
        palette.setColor(QPalette::Button, face);
        ui::ApplyDesktopPalette(palette);
    }
};

TEST_F(RedOnFace, StaysPureRedOnALightFace) {
    // Qt's own light face (3.48:1), white (4.00:1), and black, on which pure
    // red already stands 5.25:1.
    for (const QColor face : {QColor(0xefefef), QColor(Qt::white), QColor(Qt::black)}) {
        ApplyFace(face);
        EXPECT_EQ(ui::ColorToRGB(ui::TColor::clRed), QColor(255, 0, 0)) << face.name().toStdString();
    }
    ui::ApplyColorScheme(ui::ColorScheme::Light);
    EXPECT_EQ(ui::ColorToRGB(ui::TColor::clRed), QColor(255, 0, 0)) << "the light scheme";
}

// Faces lighter than red on which pure red stands short of 3:1, what large
// text needs: the red moved towards black, in the least step that reaches it.
TEST_F(RedOnFace, IsDarkenedWherePureRedFallsShortOnALightFace) {
    // clang-format off
    const struct {
        QColor face;
        QColor red;
    } cases[] = {
        {QColor(0xd4d0c8), QColor(0xeb0000)},  // pure red 2.60:1
        {QColor(0xffaaaa), QColor(0xd60000)},  // 2.21:1
        {QColor(0x969696), QColor(0x990000)},  // 1.35:1
        {QColor(0x808080), QColor(0x760000)},  // 1.01:1
        {QColor(0xaaaaff), QColor(0xc20000)},  // a light blue, 1.89:1
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face.name().toStdString());
        ApplyFace(c.face);
        ASSERT_GE(ui::RelativeLuminance(c.face), ui::RelativeLuminance(QColor(255, 0, 0)));
        const QColor red = ui::ColorToRGB(ui::TColor::clRed);
        EXPECT_EQ(red.name().toStdString(), c.red.name().toStdString());
        EXPECT_GE(ContrastRatio(red, c.face), ui::kLargeTextContrast);
        EXPECT_LT(ContrastRatio(QColor(red.red() + 1, 0, 0), c.face), ui::kLargeTextContrast);
    }
}

TEST_F(RedOnFace, IsReadableOnEveryDarkFace) {
    // The dark scheme's face, Breeze Dark's, a near-black and a dark grey on
    // which white is the only answer.
    const struct {
        QColor face;
        bool white;
    } cases[] = {
        {QColor(0x353535), false}, {QColor(0x31363b), false}, {QColor(0x1b1e20), false},
        {QColor(0x202020), false}, {QColor(0x5a5a5a), false}, {QColor(0x7a7a7a), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face.name().toStdString());
        ApplyFace(c.face);
        ASSERT_EQ(ui::ColorToRGB(ui::TColor::clBtnFace), c.face);
        const QColor red = ui::ColorToRGB(ui::TColor::clRed);
        if (c.white) {
            EXPECT_EQ(red, QColor(Qt::white));
            continue;
        }
        EXPECT_GE(ContrastRatio(red, c.face), ui::kTextContrast);
        // Still red: full red, equal green and blue, and one step less is
        // not enough.
        EXPECT_EQ(red.red(), 255);
        EXPECT_EQ(red.green(), red.blue());
        EXPECT_LT(red.green(), 200);
        if (red.green() > 0) {
            EXPECT_LT(ContrastRatio(QColor(255, red.green() - 1, red.blue() - 1), c.face), ui::kTextContrast);
        }
    }
    ui::ApplyColorScheme(ui::ColorScheme::Dark);
    EXPECT_GE(ContrastRatio(ui::ColorToRGB(ui::TColor::clRed), ui::ColorToRGB(ui::TColor::clBtnFace)),
              ui::kTextContrast)
        << "the dark scheme";
}

// Every edge colour of the dark scheme stands 3:1 from its face and from the
// form's colour, in the light scheme's order, Shadow the dimmest; the light
// scheme is the palette Qt started with.
TEST(DarkEdges, StandOutFromTheFaceInTheirOrder) {
    const QPalette dark = ui::SchemePalette(ui::ColorScheme::Dark);
    const QPalette::ColorRole edges[] = {QPalette::Shadow, QPalette::Dark, QPalette::Mid, QPalette::Midlight,
                                         QPalette::Light};
    double dimmer = 0;
    for (const QPalette::ColorRole role : edges) {
        const QColor edge = dark.color(role);
        SCOPED_TRACE(edge.name().toStdString());
        for (const QPalette::ColorRole face : {QPalette::Button, QPalette::Window})
            EXPECT_GE(ContrastRatio(edge, dark.color(face)), ui::kNonTextContrast);
        EXPECT_GT(ui::RelativeLuminance(edge), dimmer);
        dimmer = ui::RelativeLuminance(edge);
    }
    EXPECT_EQ(ui::SchemePalette(ui::ColorScheme::Light), QGuiApplication::palette());
}

}  // namespace
