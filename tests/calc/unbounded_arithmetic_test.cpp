// The fast road of parsing and formatting, the arithmetic on magnitudes with
// an unbounded exponent, against the full arithmetic wherever its results
// are normal; and its exact cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "calc/calc.h"
#include "calc/power_of_ten.h"
#include "calc/unbounded_arithmetic.h"
#include "calc/wide_integer.h"
#include "tests/support/extended_print.h"

namespace {

using calc::Extended;
using calc::Operation;
using calc::unbounded::Magnitude;

Extended Full(Operation op, Magnitude a, Magnitude b) {
    calc::StatusFlags flags = 0;
    return calc::Calculate(op, calc::unbounded::Pack(a, false), calc::unbounded::Pack(b, false), flags);
}

void ExpectSame(Magnitude fast, Extended full, const char* what, Magnitude a, Magnitude b) {
    ASSERT_TRUE(calc::unbounded::IsNormal(fast)) << what;
    ASSERT_EQ(calc::unbounded::Pack(fast, false), full)
        << what << std::hex << " a=" << a.significand << " b=" << b.significand;
}

// Significands that stress the rounding: random, and ones with long runs of
// ones or zeros that produce ties and near-ties.
std::uint64_t RandomSignificand(std::mt19937_64& random) {
    const std::uint64_t top = std::uint64_t{1} << 63;
    // clang-format off
    switch (random() % 4) {
        case 0: return top | random();
        case 1: return top | (random() >> (random() % 64));          // runs of zeros
        case 2: return ~(random() >> (random() % 64)) | top;         // runs of ones
        default: return top | (std::uint64_t{1} << (random() % 63)) | (random() % 4);
    }
    // clang-format on
}

TEST(UnboundedArithmetic, MultiplyAndDivideRoundLikeTheFullArithmetic) {
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 200000; ++i) {
        const Magnitude a{RandomSignificand(random), static_cast<int>(random() % 200) - 100};
        const Magnitude b{RandomSignificand(random), static_cast<int>(random() % 200) - 100};
        ExpectSame(calc::unbounded::Multiply(a, b), Full(Operation::Multiply, a, b), "multiply", a, b);
        const Extended quotient = Full(Operation::Divide, a, b);
        ExpectSame(calc::unbounded::Divide(a, b), quotient, "divide", a, b);
        ExpectSame(calc::unbounded::DivideWithReciprocal(a, b, calc::unbounded::Reciprocal(b.significand)),
                   quotient, "divide with reciprocal", a, b);
        if (HasFailure()) break;
    }
}

// Around 2^64, where a digit added to M starts to round, and far beyond.
TEST(UnboundedArithmetic, AddSmallIntegerRoundsLikeTheFullArithmetic) {
    std::mt19937_64 random(64);
    for (int i = 0; i < 100000; ++i) {
        const Magnitude a{RandomSignificand(random), static_cast<int>(random() % 10)};
        const unsigned value = static_cast<unsigned>(random() % 15) + 1;
        const Magnitude b = calc::unbounded::FromInteger(value);
        ExpectSame(calc::unbounded::AddSmallInteger(a, value), Full(Operation::Add, a, b), "add", a, b);
        if (HasFailure()) break;
    }
}

TEST(UnboundedArithmetic, ExactCasesAndCarries) {
    // A product just below 2^127 whose rounding carries into a new top bit.
    const Magnitude carried = calc::unbounded::Multiply({0x8000000000000001, -63}, {0xFFFFFFFFFFFFFFFE, -64});
    EXPECT_EQ(carried.significand, std::uint64_t{1} << 63);
    EXPECT_EQ(carried.exponent, -63);
    // All ones times three halves: the low bit is dropped, rounding down.
    const Magnitude dropped =
        calc::unbounded::Multiply({~std::uint64_t{0}, 0}, {std::uint64_t{3} << 62, -63});
    EXPECT_EQ(dropped.significand, std::uint64_t{0xBFFFFFFFFFFFFFFF});
    EXPECT_EQ(dropped.exponent, 1);
    // 1 / 3 and 2 / 3: remainders below and above one half.
    const Magnitude one = calc::unbounded::FromInteger(1), two = calc::unbounded::FromInteger(2);
    const Magnitude three = calc::unbounded::FromInteger(3);
    EXPECT_EQ(calc::unbounded::Divide(one, three).significand, std::uint64_t{0xAAAAAAAAAAAAAAAB});
    EXPECT_EQ(calc::unbounded::Divide(two, three).significand, std::uint64_t{0xAAAAAAAAAAAAAAAB});
    EXPECT_EQ(calc::unbounded::Divide(two, three).exponent, -64);
    EXPECT_EQ(calc::unbounded::Divide(three, three).significand, std::uint64_t{1} << 63);
}

TEST(UnboundedArithmetic, RoundToIntegerTiesToEven) {
    struct Case {
        std::uint64_t significand;
        int exponent;
        std::uint64_t rounded;
    };
    // clang-format off
    constexpr Case kCases[] = {
        {std::uint64_t{5} << 61, -62, 2},   // 2.5
        {std::uint64_t{7} << 61, -62, 4},   // 3.5
        {std::uint64_t{1} << 63, -64, 0},   // 0.5
        {(std::uint64_t{1} << 63) + 1, -64, 1},
        {std::uint64_t{1} << 63, -65, 0},   // 0.25
        {std::uint64_t{1} << 63, -3, std::uint64_t{1} << 60},
        {0xDE0B6B3A76400000, -4, 1000000000000000000},
        {0xFFFFFFFFFFFFFFFF, -65, 0},       // just below 0.5
        {0xFFFFFFFFFFFFFFFF, -1, 0x8000000000000000},  // 2^63 - 0.5 -> 2^63 (even)
    };
    // clang-format on
    for (const Case& c : kCases)
        EXPECT_EQ(calc::unbounded::RoundToInteger({c.significand, c.exponent}), c.rounded)
            << std::hex << c.significand << " " << std::dec << c.exponent;
}

TEST(PowerTables, EntriesUpToTenToThe27AreExact) {
    using calc::wide::Uint128;
    Uint128 power{0, 1};
    for (int i = 0; i <= 27; ++i) {
        const Magnitude entry = calc::power_of_ten::kSmall.entry[i];
        const Uint128 significand{0, entry.significand};
        if (entry.exponent >= 0) {
            EXPECT_EQ(calc::wide::ShiftLeft(significand, entry.exponent), power) << i;
        } else {
            const Uint128 whole = calc::wide::ShiftRight(significand, -entry.exponent);
            EXPECT_EQ(whole, power) << i;
            EXPECT_EQ(calc::wide::ShiftLeft(whole, -entry.exponent), significand) << i;  // no fraction
        }
        power = calc::wide::Add(calc::wide::ShiftLeft(power, 3), calc::wide::ShiftLeft(power, 1));  // * 10
    }
}

// The table steps while normal against the full scaling, wherever the fast
// road claims a normal result.
TEST(PowerTables, ScaleWhileNormalMatchesTheFullScaling) {
    std::mt19937_64 random(4932);
    int compared = 0;
    for (int i = 0; i < 100000; ++i) {
        const Magnitude x{RandomSignificand(random), static_cast<int>(random() % 20000) - 10000};
        const int n = static_cast<int>(random() % 10239) - 5119;
        const auto fast = calc::power_of_ten::ScaleWhileNormal(x, n);
        if (!fast) continue;
        ++compared;
        calc::StatusFlags flags = 0;
        ASSERT_EQ(calc::unbounded::Pack(*fast, false),
                  calc::ScaleByPowerOfTen(calc::unbounded::Pack(x, false), n, flags))
            << std::hex << x.significand << " " << std::dec << x.exponent << " " << n;
    }
    EXPECT_GT(compared, 10000);  // the comparison must not be vacuous
}

}  // namespace
