// Against glibc's correctly rounded strtold, which shares no code or data
// with the core: the power tables hold the nearest values, and a text with
// at most 19 significant digits and a scale from -27 to 27 (one rounding)
// yields the nearest value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "calc/calc.h"
#include "calc/power_of_ten.h"
#include "tests/support/extended_print.h"

namespace {

calc::Extended Nearest(const std::string& text) {
    return calc::FromLongDouble(std::strtold(text.c_str(), nullptr));
}

template <std::size_t N>
void ExpectNearestPowers(const calc::power_of_ten::Table<N>& table, int step, int first) {
    for (int i = first; i < static_cast<int>(N); ++i) {
        const std::string text = "1e" + std::to_string(step * i);
        EXPECT_EQ(calc::unbounded::Pack(table.entry[i], false), Nearest(text)) << text;
    }
}

TEST(PowerTables, EveryEntryIsTheNearestExtendedValue) {
    ExpectNearestPowers(calc::power_of_ten::kSmall, 1, 0);
    ExpectNearestPowers(calc::power_of_ten::kMiddle, 32, 1);
    ExpectNearestPowers(calc::power_of_ten::kLarge, 512, 1);
}

TEST(ParseOperand, NearestWhereOneRoundingTakesPlace) {
    std::mt19937_64 random(19);
    const auto below = [&random](int bound) {
        return static_cast<int>(random() % static_cast<unsigned>(bound));
    };
    for (int i = 0; i < 200000; ++i) {
        std::string digits(static_cast<std::size_t>(below(3) == 0 ? below(10) : 0), '0');
        for (int d = 1 + below(19); d > 0; --d) digits += static_cast<char>('0' + below(10));
        const int fraction = below(2) ? below(static_cast<int>(digits.size()) + 1) : 0;
        const int scale = below(55) - 27;
        std::string text = below(2) ? "-" : "";
        text += digits.substr(0, digits.size() - static_cast<std::size_t>(fraction)) + "." +
                digits.substr(digits.size() - static_cast<std::size_t>(fraction)) + "e" +
                std::to_string(scale + fraction);
        ASSERT_EQ(calc::ParseOperand(text, '.'), Nearest(text)) << text;
    }
}

}  // namespace
