// The power tables against glibc's correctly rounded strtold, which shares no
// code or data with them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "calc/extended.h"
#include "calc/power_of_ten.h"

namespace {

// Lets strtold round the decimal text, such as "1e96", and compares encodings, so an entry off by
// one unit in the last place fails.
void ExpectNearestPower(long double entry, int power) {
    const std::string text = "1e" + std::to_string(power);
    const calc::ExtendedBits want = calc::BitsOf(std::strtold(text.c_str(), nullptr));
    const calc::ExtendedBits got = calc::BitsOf(entry);
    EXPECT_EQ(got.sign_exponent, want.sign_exponent) << text;
    EXPECT_EQ(got.significand, want.significand) << text;
}

TEST(PowerTables, EveryEntryIsTheNearestExtendedValue) {
    for (int i = 0; i < calc::kSmallPowerCount; ++i) ExpectNearestPower(calc::kSmallPowers[i], i);
    // Entries step by 32 here and by 512 in the large table: index 3 is 10^96 here and 10^1536
    // there.
    for (int i = 1; i < calc::kMiddlePowerCount; ++i) ExpectNearestPower(calc::kMiddlePowers[i], 32 * i);
    for (int i = 1; i < calc::kLargePowerCount; ++i) ExpectNearestPower(calc::kLargePowers[i], 512 * i);
}

// 10^27 is 5^27 * 2^27, and 5^27 still fits in 64 bits while 5^28 does not. The running product is
// therefore exact for each entry compared.
TEST(PowerTables, EntriesUpToTenToThe27AreExact) {
    long double exact = 1;
    for (int i = 0; i <= 27; ++i, exact *= 10) EXPECT_EQ(calc::kSmallPowers[i], exact) << i;
}

}  // namespace
