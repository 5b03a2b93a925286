// The decimal separator from the regional settings: the LC_NUMERIC locale the
// environment names. The locales come from build/locales (LOCPATH), which the
// test script generates.
#include <gtest/gtest.h>

#include <langinfo.h>
#include <locale.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "calc/calc.h"
#include "tests/support/separator_scope.h"

namespace {

constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};

// Saves and restores the environment the locale is chosen by, the separator
// and the global C locale; starts each test with none of the variables set.
class DecimalSeparatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            const char* value = std::getenv(kVariables[i]);
            if (value != nullptr) saved_env_[i] = value;
        }
        saved_c_locale_ = std::setlocale(LC_ALL, nullptr);
        Unset("LC_ALL");
        Unset("LC_NUMERIC");
        Unset("LANG");
#ifdef SIMPLECALC_TEST_LOCPATH
        if (!saved_env_[3]) Set("LOCPATH", SIMPLECALC_TEST_LOCPATH);
#endif
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) {
            if (saved_env_[i])
                Set(kVariables[i], saved_env_[i]->c_str());
            else
                Unset(kVariables[i]);
        }
        std::setlocale(LC_ALL, saved_c_locale_.c_str());
    }

    static void Set(const char* name, const char* value) { ::setenv(name, value, 1); }
    static void Unset(const char* name) { ::unsetenv(name); }

    // The radix of a locale as the C library has it, or nothing when the
    // locale cannot be loaded (so a case cannot pass by a missing locale).
    static std::optional<std::string> RadixOf(const char* name) {
        const locale_t loc = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
        if (loc == static_cast<locale_t>(nullptr)) return std::nullopt;
        std::string radix = nl_langinfo_l(RADIXCHAR, loc);
        freelocale(loc);
        return radix;
    }

    std::string saved_c_locale_;

private:
    std::optional<std::string> saved_env_[4];
    const test_support::SeparatorScope separator_;  // restored after each test
};

TEST_F(DecimalSeparatorTest, TheTestLocalesAreThere) {
    // Everything below relies on these; a missing one is a broken setup.
    EXPECT_EQ(RadixOf("ru_RU.UTF-8"), ",");
    EXPECT_EQ(RadixOf("de_DE.UTF-8"), ",");
    EXPECT_EQ(RadixOf("ru_RU.CP1251"), ",");
    EXPECT_EQ(RadixOf("en_US.UTF-8"), ".");
    EXPECT_EQ(RadixOf("ps_AF.UTF-8"), "\xD9\xAB");  // U+066B, two bytes
    EXPECT_EQ(RadixOf("xx_NO.WHERE"), std::nullopt);
}

struct EnvironmentCase {
    const char* lc_all;  // nullptr: not set
    const char* lc_numeric;
    const char* lang;
    char want;
};

TEST_F(DecimalSeparatorTest, SeparatorOfTheLocaleTheEnvironmentNames) {
    const EnvironmentCase cases[] = {
        {nullptr, nullptr, nullptr, '.'},  // nothing set: the C locale
        {nullptr, nullptr, "ru_RU.UTF-8", ','},
        {nullptr, nullptr, "de_DE.UTF-8", ','},
        {nullptr, nullptr, "ru_RU.CP1251", ','},
        {nullptr, nullptr, "en_US.UTF-8", '.'},
        {nullptr, nullptr, "C", '.'},
        {nullptr, nullptr, "POSIX", '.'},
        {nullptr, nullptr, "ps_AF.UTF-8", '.'},  // multi-byte radix
        // LC_ALL beats LC_NUMERIC, which beats LANG.
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", ','},
        {nullptr, "en_US.UTF-8", "ru_RU.UTF-8", '.'},
        {"en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", '.'},
        {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ','},
        {"ps_AF.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", '.'},
        // An empty variable counts as not set.
        {"", "ru_RU.UTF-8", "en_US.UTF-8", ','},
        {"", "", "de_DE.UTF-8", ','},
        // A locale that cannot be loaded gives the C locale's ".".
        {"xx_NO.WHERE", "ru_RU.UTF-8", "ru_RU.UTF-8", '.'},
        {nullptr, nullptr, "xx_NO.WHERE", '.'},
    };
    for (const EnvironmentCase& c : cases) {
        const char* values[] = {c.lc_all, c.lc_numeric, c.lang};
        for (int i = 0; i < 3; ++i) values[i] ? Set(kVariables[i], values[i]) : Unset(kVariables[i]);
        // Start from the other answer so that a load that changes nothing shows.
        calc::SetDecimalSeparator(c.want == ',' ? '.' : ',');
        calc::LoadDecimalSeparator();
        EXPECT_EQ(calc::DecimalSeparator(), c.want)
            << "LC_ALL=" << (c.lc_all ? c.lc_all : "(unset)")
            << " LC_NUMERIC=" << (c.lc_numeric ? c.lc_numeric : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

TEST_F(DecimalSeparatorTest, RefreshSeesAChangedEnvironment) {
    const struct {
        const char* variable;
        const char* value;
        char want;
    } steps[] = {
        // clang-format off
        {"LANG", "ru_RU.UTF-8", ','},
        {"LANG", "en_US.UTF-8", '.'},
        {"LC_NUMERIC", "de_DE.UTF-8", ','},
        {"LC_ALL", "C", '.'},
        {"LC_ALL", "ru_RU.CP1251", ','},
        {"LC_ALL", "ps_AF.UTF-8", '.'},
        {"LC_ALL", "", ','},  // back to LC_NUMERIC
        // clang-format on
    };
    for (const auto& step : steps) {
        Set(step.variable, step.value);
        calc::RefreshDecimalSeparator();
        EXPECT_EQ(calc::DecimalSeparator(), step.want) << step.variable << "=" << step.value;
    }
}

TEST_F(DecimalSeparatorTest, TheGlobalCLocaleIsUntouched) {
    Set("LC_ALL", "de_DE.UTF-8");
    calc::LoadDecimalSeparator();
    calc::RefreshDecimalSeparator();
    ASSERT_EQ(calc::DecimalSeparator(), ',');
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), saved_c_locale_);
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), LC_GLOBAL_LOCALE);
}

// A locale's radix, as nl_langinfo gives it, and the separator taken from it.
struct RadixCase {
    const char* radix;
    char want;
};
// clang-format off
constexpr RadixCase kRadixCases[] = {
    {".", '.'}, {",", ','}, {"'", '\''}, {";", ';'}, {"/", '/'}, {"_", '_'}, {"!", '!'}, {"~", '~'},
    {"x", 'x'}, {"d", 'd'},
    // What the grammar already gives a meaning: 1E300 would read as 1.3, and
    // 1/2 with radix 5 would show 055, which reads back as 55.
    {"0", '.'}, {"5", '.'}, {"9", '.'}, {"+", '.'}, {"-", '.'}, {"e", '.'}, {"E", '.'},
    // Blanks and controls, which no one sees as a separator.
    {" ", '.'}, {"\t", '.'}, {"\n", '.'}, {"\x01", '.'}, {"\x7F", '.'},
    // A byte of an 8-bit locale's upper half (ISO-8859-1's middle dot, a
    // CP1251 letter, NBSP), which a UTF-8 text would show as U+FFFD.
    {"\xB7", '.'}, {"\xE0", '.'}, {"\xA0", '.'}, {"\xFF", '.'}, {"\x80", '.'},
    // Not one byte: empty, multi-byte (ps_AF's U+066B), or longer.
    {"", '.'}, {"\xD9\xAB", '.'}, {",,", '.'}, {nullptr, '.'},
};
// clang-format on

TEST(SeparatorOfRadix, OnlyAPrintableByteWithoutAnotherMeaning) {
    for (const RadixCase& c : kRadixCases) {
        const std::string shown = c.radix ? testing::PrintToString(std::string(c.radix)) : "(null)";
        EXPECT_EQ(calc::SeparatorOfRadix(c.radix), c.want) << "radix " << shown;
    }
}

TEST(SeparatorOfRadix, EveryByte) {
    // Of all one-byte radices, only printable ASCII past the space separates,
    // without the ten digits, the two signs and the two exponent letters (the
    // point, which is also the fallback, not counted).
    int taken = 0;
    for (int b = 1; b < 256; ++b) {
        const char radix[2] = {static_cast<char>(b), '\0'};
        const char got = calc::SeparatorOfRadix(radix);
        if (got == radix[0] && b != '.') ++taken;
        EXPECT_TRUE(got == radix[0] || got == '.') << "byte " << b;
    }
    EXPECT_EQ(taken, (0x7E - 0x21 + 1) - 10 - 4 - 1);
}

TEST_F(DecimalSeparatorTest, SetIsTheOneProcessWideSetting) {
    for (char c : {',', '.', '\xFF', 'x'}) {
        calc::SetDecimalSeparator(c);
        EXPECT_EQ(calc::DecimalSeparator(), c);
    }
}

}  // namespace
