// The 18-digit approximation of the result format against the same steps
// done on the x87: scaling through the power tables, rounding to an integer
// (frndint) and the division by ten, at 64-bit precision and round to
// nearest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "calc/format_decimal.h"
#include "tests/x87/oracle/oracle.h"

namespace {

void ExpectSameAsX87(int exponent_field, std::uint64_t significand) {
    const x87::EighteenDigits want =
        x87::ApproximateEighteenDigits({static_cast<std::uint16_t>(exponent_field), significand});
    const calc::format::EighteenDigits got =
        calc::format::ApproximateEighteenDigits({significand, exponent_field - calc::kExponentOffset});
    ASSERT_EQ(got.digits, want.digits) << std::hex << exponent_field << " " << significand;
    ASSERT_EQ(got.exponent, want.exponent) << std::hex << exponent_field << " " << significand;
}

TEST(EighteenDigits, MatchesX87OnRandomBitPatterns) {
    std::mt19937_64 random(20261222);
    std::uniform_int_distribution<int> field(1, 32766);
    for (int i = 0; i < 400000; ++i) {
        // Full significands, and short ones whose products often tie exactly.
        std::uint64_t significand = random() | (1ULL << 63);
        if (i % 2) significand &= ~0ULL << (random() % 64);
        ExpectSameAsX87(field(random), significand);
    }
}

// Values one to a few units away from powers of ten and from 15-digit
// midpoints, where a single misrounded bit changes the text.
TEST(EighteenDigits, MatchesX87NearDecimalBoundaries) {
    std::mt19937_64 random(4932);
    const auto nearest = [](const char* text) { return calc::FromLongDouble(std::strtold(text, nullptr)); };
    for (int power = -4950; power <= 4932; ++power) {
        for (const char* pattern : {"1e%d", "5e%d", "9.999999999999995e%d", "1.000000000000005e%d"}) {
            char text[48];
            std::snprintf(text, sizeof text, pattern, power);
            const calc::Extended value = nearest(text);
            const int field = value.ExponentField();
            if (field == 0 || field == 0x7FFF) continue;
            for (int step = -3; step <= 3; ++step) {
                const std::uint64_t significand = value.significand + static_cast<std::uint64_t>(step);
                if (significand >> 63) ExpectSameAsX87(field, significand);
            }
        }
        const std::uint64_t digits = 100'000'000'000'000ULL + random() % 900'000'000'000'000ULL;
        char text[48];
        std::snprintf(text, sizeof text, "%llu5e%d", static_cast<unsigned long long>(digits), power - 16);
        const calc::Extended value = nearest(text);
        const int field = value.ExponentField();
        if (field != 0 && field != 0x7FFF) ExpectSameAsX87(field, value.significand);
    }
}

}  // namespace
