// The digit value's rounded steps beyond 64 bits in exact bits: M * 10, its
// ties and cuts of two and three bits and the largest kept part, against the
// unbounded arithmetic's wide product; M + digit, its ties and the carries
// out of the top bit before and after the rounding, against the full
// arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "calc/calc.h"
#include "calc/parse_digit_value.h"
#include "calc/unbounded_arithmetic.h"

namespace {

using calc::unbounded::Magnitude;

struct TimesTenCase {
    std::uint64_t significand;
    std::uint64_t product;  // significand of x * 10 rounded
    int exponent_gain;      // its exponent less x's
};

// clang-format off
constexpr TimesTenCase kTimesTenCases[] = {
    // Two bits cut (5s below 2^66): exact, below, at and above one half.
    {0x8000000000000000, 0xA000000000000000, 3},
    {0x8000000000000001, 0xA000000000000001, 3},  // cut 1 of 4: down
    {0x8000000000000002, 0xA000000000000002, 3},  // tie, kept even: stays
    {0x8000000000000006, 0xA000000000000008, 3},  // tie, kept odd: up
    {0x8000000000000003, 0xA000000000000004, 3},  // cut 3 of 4: up
    // The largest kept part, all ones: the one just below rounds up to
    // beside it, never out of the top bit.
    {0xCCCCCCCCCCCCCCCB, 0xFFFFFFFFFFFFFFFE, 3},
    {0xCCCCCCCCCCCCCCCC, 0xFFFFFFFFFFFFFFFF, 3},  // 2^66 - 4: exact
    // Three bits cut (5s from 2^66 on).
    {0xCCCCCCCCCCCCCCCD, 0x8000000000000000, 4},  // 2^66 + 1: down
    {0xCCCCCCCCCCCCCCCE, 0x8000000000000001, 4},  // 2^66 + 6: up
    {0xCCCCCCCCCCCCCCD4, 0x8000000000000004, 4},  // 2^66 + 36: tie, kept even
    {0xE000000000000004, 0x8C00000000000002, 4},  // tie, kept even: stays
    {0xE00000000000000C, 0x8C00000000000008, 4},  // tie, kept odd: up
    {0xE000000000000005, 0x8C00000000000003, 4},  // cut 1 of 8: down
    {0xFFFFFFFFFFFFFFFE, 0x9FFFFFFFFFFFFFFF, 4},  // cut 6 of 8: up
    {0xFFFFFFFFFFFFFFFF, 0x9FFFFFFFFFFFFFFF, 4},  // cut 3 of 8: down
};
// clang-format on

TEST(ParseDigitValue, TimesTenExactBits) {
    for (const TimesTenCase& c : kTimesTenCases)
        for (const int exponent : {0, 5, -63, 16000}) {
            const Magnitude product = calc::parse::TimesTen({c.significand, exponent});
            EXPECT_EQ(product.significand, c.product) << std::hex << c.significand;
            EXPECT_EQ(product.exponent, exponent + c.exponent_gain) << std::hex << c.significand;
        }
}

// The same roundings as the wide product by ten, over significands with
// long runs of ones and zeros in their cut bits.
TEST(ParseDigitValue, TimesTenRoundsLikeTheWideProduct) {
    constexpr Magnitude kTen = calc::unbounded::FromInteger(10);
    std::mt19937_64 random(1010);
    for (int i = 0; i < 1000000; ++i) {
        const std::uint64_t bits = random();
        std::uint64_t s = (bits >> (bits % 64)) | (std::uint64_t{1} << 63);
        if (i % 2 != 0) s ^= (std::uint64_t{1} << 63) - 1;         // runs of ones
        if (i % 8 == 0) s = 0xCCCCCCCCCCCCCCCC + (bits % 16) - 8;  // about 2^66
        const Magnitude x{s, static_cast<int>(bits % 32) - 16};
        const Magnitude fast = calc::parse::TimesTen(x), wide = calc::unbounded::Multiply(x, kTen);
        ASSERT_EQ(fast.significand, wide.significand) << std::hex << s;
        ASSERT_EQ(fast.exponent, wide.exponent) << std::hex << s;
    }
}

struct PlusDigitCase {
    std::uint64_t significand;
    int exponent;
    unsigned digit;
    std::uint64_t sum;  // significand of x + digit rounded
    int sum_exponent;
};

// clang-format off
constexpr PlusDigitCase kPlusDigitCases[] = {
    // Exponent 0: exact, and 2^64 - 6 + 7 carrying to 2^64 + 1, a tie
    // (18446744073709551617), or 2^64 + 3, a tie rounding up.
    {0x8000000000000000, 0,  9, 0x8000000000000009, 0},
    {0xFFFFFFFFFFFFFFFA, 0,  5, 0xFFFFFFFFFFFFFFFF, 0},
    {0xFFFFFFFFFFFFFFFA, 0,  7, 0x8000000000000000, 1},
    {0xFFFFFFFFFFFFFFFF, 0,  1, 0x8000000000000000, 1},
    {0xFFFFFFFFFFFFFFFD, 0,  6, 0x8000000000000002, 1},
    // Exponents 1 to 4: below, at and above one half.
    {0x8000000000000000, 1,  1, 0x8000000000000000, 1},  // tie, even
    {0x8000000000000001, 1,  1, 0x8000000000000002, 1},  // tie, odd
    {0x8000000000000000, 2,  2, 0x8000000000000000, 2},
    {0x8000000000000001, 2,  2, 0x8000000000000002, 2},
    {0x8000000000000000, 2,  6, 0x8000000000000002, 2},
    {0x8000000000000000, 4,  8, 0x8000000000000000, 4},
    {0x8000000000000001, 4,  8, 0x8000000000000002, 4},
    {0x8000000000000000, 4,  9, 0x8000000000000001, 4},
    // All ones rounded up: the carry after the rounding.
    {0xFFFFFFFFFFFFFFFF, 1,  1, 0x8000000000000000, 2},
    {0xFFFFFFFFFFFFFFFE, 1,  3, 0x8000000000000000, 2},
    {0xFFFFFFFFFFFFFFFF, 4,  8, 0x8000000000000000, 5},
    {0xFFFFFFFFFFFFFFFF, 4,  7, 0xFFFFFFFFFFFFFFFF, 4},
    {0xFFFFFFFFFFFFFFFE, 4,  8, 0xFFFFFFFFFFFFFFFE, 4},
    {0xFFFFFFFFFFFFFFFE, 4,  9, 0xFFFFFFFFFFFFFFFF, 4},
    // The carry before the rounding, which then cuts one bit more.
    {0xFFFFFFFFFFFFFFFF, 1,  3, 0x8000000000000000, 2},
    {0xFFFFFFFFFFFFFFFF, 2,  8, 0x8000000000000000, 3},  // tie, even
    {0xFFFFFFFFFFFFFFFF, 2,  9, 0x8000000000000001, 3},
    {0xFFFFFFFFFFFFFFFF, 2, 15, 0x8000000000000001, 3},
    {0xFFFFFFFFFFFFFFFF, 3, 12, 0x8000000000000000, 4},
    // From exponent 5 (2^68) on a digit rounds away.
    {0x8000000000000001, 5,  9, 0x8000000000000001, 5},
    {0xFFFFFFFFFFFFFFFF, 5, 15, 0xFFFFFFFFFFFFFFFF, 5},
};
// clang-format on

TEST(ParseDigitValue, PlusDigitExactBits) {
    for (const PlusDigitCase& c : kPlusDigitCases) {
        const Magnitude sum = calc::parse::PlusDigit({c.significand, c.exponent}, c.digit);
        EXPECT_EQ(sum.significand, c.sum) << std::hex << c.significand << " + " << c.digit;
        EXPECT_EQ(sum.exponent, c.sum_exponent) << std::hex << c.significand << " + " << c.digit;
    }
}

// The same roundings as the full arithmetic's addition, for significands
// near 2^64 and at random, exponents 0 to 9 and every digit below 16 (0
// gives x back).
TEST(ParseDigitValue, PlusDigitRoundsLikeTheFullArithmetic) {
    std::mt19937_64 random(6809);
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t bits = random();
        const std::uint64_t s = i % 2 == 0 ? ~(bits % 64) : bits | (std::uint64_t{1} << 63);
        const Magnitude x{s, static_cast<int>(bits % 10)};
        const auto digit = static_cast<unsigned>(random() % 15) + 1;
        const Magnitude fast = calc::parse::PlusDigit(x, digit);
        const Magnitude same = calc::parse::PlusDigit(x, 0);
        ASSERT_EQ(same.significand, s);
        ASSERT_EQ(same.exponent, x.exponent);
        calc::StatusFlags flags = 0;
        const calc::Extended full =
            calc::Calculate(calc::Operation::Add, calc::unbounded::Pack(x, false),
                            calc::unbounded::Pack(calc::unbounded::FromInteger(digit), false), flags);
        ASSERT_EQ(calc::unbounded::Pack(fast, false), full)
            << std::hex << s << " " << x.exponent << " + " << digit;
    }
}

}  // namespace
