// The title rule, the decoding of the title and the caption's length.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "tests/ui/shell/locale_scope.h"
#include "ui/shell/application.h"
#include "ui/shell/title.h"

namespace {

struct TitleCase {
    const char* locale;
    std::string path;
    std::string title;
    friend void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.locale << " \"" << c.path << '"'; }
};

class DeriveTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(DeriveTitleTest, FollowsTheRule) {
    const TitleCase& c = GetParam();
    LocaleScope scope(c.locale);
    ASSERT_TRUE(scope.InUse());
    EXPECT_EQ(ui::DeriveTitle(c.path), c.title) << c.path;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Names, DeriveTitleTest,
    testing::Values(
        TitleCase{"C", "/usr/bin/simplecalc", "simplecalc"},
        TitleCase{"C", "/opt/Tools/CALC.EXE", "Calc"},
        TitleCase{"C", "calc.exe", "calc"},
        TitleCase{"C", "/opt/Big.Calc.exe", "Big"},
        TitleCase{"C", "/opt/KALK", "Kalk"},
        TitleCase{"C", "/opt/.exe", ""},
        TitleCase{"C", "/opt/tools.d/CALC", "Calc"},  // a "." in a folder does not count
        TitleCase{"C", "/opt/", ""},
        TitleCase{"C", "", ""},
        TitleCase{"C", "/opt/A1-B_2", "A1-b_2"},
        // UTF-8: lower-cased by character, the first one kept whole.
        TitleCase{"ru_RU.UTF-8", "/opt/ПРОСТОЙ.bin", "Простой"},
        TitleCase{"ru_RU.UTF-8", "/opt/ÄÖÜ", "Äöü"},
        TitleCase{"ru_RU.UTF-8", "/opt/A\xFF" "BC", "A\xFF" "bc"},  // a stray byte stays
        TitleCase{"C", "/opt/\xC3\x84" "BC", "\xC3\x84" "bc"},      // no such characters in C
        // An 8-bit character set: the same letters, one byte each.
        TitleCase{"ru_RU.CP1251", "/opt/\xCF\xD0\xCE\xD1\xD2\xCE\xC9.exe",
                  "\xCF\xF0\xEE\xF1\xF2\xEE\xE9"}));
// clang-format on

TEST(DecodeLocalTextTest, UsesTheLocaleCharacterSet) {
    {
        LocaleScope scope("ru_RU.CP1251");
        ASSERT_TRUE(scope.InUse());
        EXPECT_EQ(ui::DecodeLocalText("\xCF\xF0\xEE\xF1\xF2\xEE\xE9"), QStringLiteral("Простой"));
    }
    {
        LocaleScope scope("ru_RU.UTF-8");
        ASSERT_TRUE(scope.InUse());
        EXPECT_EQ(ui::DecodeLocalText("Простой"), QStringLiteral("Простой"));
        EXPECT_EQ(ui::DecodeLocalText("a\xFF"
                                      "b"),
                  QStringLiteral("a\uFFFDb"));
    }
}

TEST(CaptionTest, ShowsAtMost255Characters) {
    const QString pair = QString::fromUcs4(U"\U0001F600", 1);  // two UTF-16 units
    struct Case {
        QString title;
        QString caption;
    } cases[] = {
        // clang-format off
        {QString(), QString()},
        {QString(255, QLatin1Char('a')), QString(255, QLatin1Char('a'))},
        {QString(300, QLatin1Char('a')), QString(255, QLatin1Char('a'))},
        {QString(254, QLatin1Char('a')) + pair + QStringLiteral("b"),
         QString(254, QLatin1Char('a')) + pair},
        {QString(255, QChar(0x0439)), QString(255, QChar(0x0439))},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(ui::CaptionOf(c.title), c.caption) << c.title.size();
}

TEST(ApplicationTitleTest, IsTheExecutablesName) {
    // This test program is shell_tests.
    EXPECT_EQ(Application->Title(), QStringLiteral("shell_tests"));
    EXPECT_EQ(Application->Caption(), QStringLiteral("shell_tests"));
    // Qt names windows with an empty caption after the application and adds
    // a display name to every caption: neither may differ from the title.
    EXPECT_EQ(QApplication::applicationName(), Application->Title());
    EXPECT_EQ(QApplication::applicationDisplayName(), Application->Title());
}

}  // namespace
