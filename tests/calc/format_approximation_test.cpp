// The 18-digit approximation against a plain x87 computation of the same
// steps: long double scaling through the power tables and rintl, under 64-bit
// precision and round to nearest.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "calc/calc.h"
#include "calc/extended.h"
#include "calc/format_decimal.h"
#include "calc/fpu.h"

namespace {

using calc::format_detail::EighteenDigits;

EighteenDigits X87Reference(int exponent_field, std::uint64_t significand) {
    calc::fpu::ControlWordScope scope(calc::fpu::kArithmeticEnvironment);
    int e = static_cast<int>(std::floor((exponent_field - 16383) * 19728 / 65536.0)) + 1;
    const long double v = calc::FromBits(static_cast<std::uint16_t>(exponent_field), significand);
    const long double x = calc::ScaleByPowerOfTen(v, 18 - e);
    auto digits = static_cast<std::uint64_t>(std::rintl(x));
    if (digits >= 1'000'000'000'000'000'000ULL) {
        digits = static_cast<std::uint64_t>(std::rintl(static_cast<long double>(digits) / 10));
        ++e;
    } else if (digits < 100'000'000'000'000'000ULL) {
        digits *= 10;
        --e;
    }
    return {digits, e};
}

void ExpectSameAsX87(int exponent_field, std::uint64_t significand) {
    const EighteenDigits want = X87Reference(exponent_field, significand);
    const EighteenDigits got = calc::format_detail::ApproximateEighteenDigits({exponent_field, significand});
    ASSERT_EQ(got.digits, want.digits) << std::hex << exponent_field << " " << significand;
    ASSERT_EQ(got.exponent, want.exponent) << std::hex << exponent_field << " " << significand;
}

TEST(EighteenDigits, StaysWithinEighteenDigits) {
    for (int field = 1; field <= 32766; ++field)
        for (const std::uint64_t significand : {0x8000000000000000ULL, 0xFFFFFFFFFFFFFFFFULL, 0xC90FDAA22168C235ULL}) {
            const EighteenDigits x = calc::format_detail::ApproximateEighteenDigits({field, significand});
            ASSERT_GE(x.digits, calc::format_detail::kTenTo17) << field;
            ASSERT_LT(x.digits, calc::format_detail::kTenTo18) << field;
        }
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
    for (int power = -4950; power <= 4932; ++power) {
        for (const char* pattern : {"1e%d", "5e%d", "9.999999999999995e%d", "1.000000000000005e%d"}) {
            char text[48];
            std::snprintf(text, sizeof text, pattern, power);
            const calc::ExtendedBits nearest = calc::BitsOf(std::strtold(text, nullptr));
            const int field = nearest.sign_exponent & 0x7FFF;
            if (field == 0 || field == 0x7FFF) continue;
            for (int step = -3; step <= 3; ++step) {
                const std::uint64_t significand = nearest.significand + static_cast<std::uint64_t>(step);
                if (significand >> 63) ExpectSameAsX87(field, significand);
            }
        }
        const std::uint64_t digits = 100'000'000'000'000ULL + random() % 900'000'000'000'000ULL;
        char text[48];
        std::snprintf(text, sizeof text, "%llu5e%d", static_cast<unsigned long long>(digits), power - 16);
        const calc::ExtendedBits nearest = calc::BitsOf(std::strtold(text, nullptr));
        const int field = nearest.sign_exponent & 0x7FFF;
        if (field != 0 && field != 0x7FFF) ExpectSameAsX87(field, nearest.significand);
    }
}

// The x87 road, taken only if an emulated step left the normal range, must
// agree with the emulation wherever both apply.
TEST(EighteenDigits, X87RoadAgreesWithTheEmulation) {
    std::mt19937_64 random(16383);
    std::uniform_int_distribution<int> field(1, 32766);
    for (int i = 0; i < 20000; ++i) {
        const calc::format_detail::NormalMagnitude v{field(random), random() | (1ULL << 63)};
        const int n = 18 - calc::format_detail::EstimateDecimalExponent(v.exponent_field);
        const EighteenDigits emulated = calc::format_detail::ApproximateEighteenDigits(v);
        const EighteenDigits x87 =
            calc::format_detail::NormaliseToEighteen(calc::format_detail::ScaleAndRoundOnX87(v, n), 18 - n);
        ASSERT_EQ(x87.digits, emulated.digits) << std::hex << v.exponent_field << " " << v.significand;
        ASSERT_EQ(x87.exponent, emulated.exponent);
    }
}

// Rounding to an integer: halves go to even, anything above a half up.
TEST(EighteenDigits, RoundToIntegerTiesToEven) {
    struct Case {
        std::uint64_t significand;
        int binary_exponent;  // value = significand * 2^(binary_exponent - 63)
        std::uint64_t want;
    };
    constexpr Case kCases[] = {
        {0xA000000000000000, 1, 2},   // 2.5 -> 2
        {0xE000000000000000, 1, 4},   // 3.5 -> 4
        {0xA000000000000001, 1, 3},   // just above 2.5
        {0x9FFFFFFFFFFFFFFF, 1, 2},   // just below 2.5
        {0x8000000000000000, -1, 0},  // 0.5 -> 0
        {0x8000000000000001, -1, 1},  // just above 0.5
        {0xFFFFFFFFFFFFFFFF, -2, 0},  // just below 0.5
        {0xFFFFFFFFFFFFFFFF, 62, 0x8000000000000000},  // 2^63 - 0.5 -> 2^63 (even)
        {0xFFFFFFFFFFFFFFFF, 63, 0xFFFFFFFFFFFFFFFF},  // already an integer
        {0xDE0B6B3A76400000, 59, 1'000'000'000'000'000'000},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(calc::soft::RoundToInteger({c.significand, c.binary_exponent - 63}), c.want)
            << std::hex << c.significand << " " << std::dec << c.binary_exponent;
}

}  // namespace
