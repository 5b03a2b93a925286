// The digit value's rounded step beyond 64 bits, M * 10, in exact bits: its
// ties and cuts of two and three bits, the largest kept part, and against
// the unbounded arithmetic's wide product.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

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

}  // namespace
