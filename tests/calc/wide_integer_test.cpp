// The 128-bit integer operations: exact cases at the word boundaries, the
// quotient as the inverse of the product, and the portable operations
// against the compiler's unsigned __int128 wherever it has one (whichever of
// the two the build chose).
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <ostream>
#include <random>
#include <utility>

#include "calc/wide_integer.h"

namespace calc::wide {

// GoogleTest finds these printers by argument-dependent lookup, so they must stay in the namespace
// of the types. The words are not padded with zeros: 2^64 prints as 1:0. The stream is set back to
// decimal for what follows.
void PrintTo(const Uint128& x, std::ostream* out) { *out << std::hex << x.high << ":" << x.low << std::dec; }
void PrintTo(const Division& x, std::ostream* out) {
    *out << "q=" << std::hex << x.quotient << " r=" << x.remainder << std::dec;
}

}  // namespace calc::wide

namespace {

using calc::wide::Division;
using calc::wide::Uint128;

constexpr std::uint64_t kMax = ~std::uint64_t{0};
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// The reciprocal tables are built at compile time from the quotient.
static_assert(calc::wide::DivideNormalised({kTop - 1, kMax}, kTop).quotient == kMax);

TEST(WideInteger, ProductsAtTheWordBoundaries) {
    struct Case {
        std::uint64_t a, b;
        Uint128 product;
    };
    constexpr Case kCases[] = {
        {0, kMax, {0, 0}},
        {1, kMax, {0, kMax}},
        {kMax, kMax, {kMax - 1, 1}},
        {std::uint64_t{1} << 32, std::uint64_t{1} << 32, {1, 0}},
        {0xFFFFFFFF, 0xFFFFFFFF, {0, 0xFFFFFFFE00000001}},
        {kTop, 2, {1, 0}},
        {0x8000000000000001, 0xFFFFFFFFFFFFFFFE, {0x7FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE}},
        // The sum of the two middle products carries into the high word
        // from its low half (through the low word's wrap), from its top
        // (past 2^64), both, or neither.
        {0x123456789ABCDEF0, 0x0FEDCBA987654321, {0x0121FA00AD77D742, 0x2236D88FE5618CF0}},
        {0xC0000000C0000000, 0xC0000000C0000000, {0x9000000120000000, 0x9000000000000000}},
        {0xFFFFFFFFFFFFFFFF, 0x80000000FFFFFFFF, {0x80000000FFFFFFFE, 0x7FFFFFFF00000001}},
        {0x80000000FFFFFFFF, 0x80000000FFFFFFFF, {0x40000000FFFFFFFF, 0xFFFFFFFE00000001}},
        // One factor's low half zero, and both.
        {0xFFFFFFFF00000000, kMax, {0xFFFFFFFEFFFFFFFF, 0x0000000100000000}},
        {0xFFFFFFFF00000000, 0xFFFFFFFF00000000, {0xFFFFFFFE00000001, 0}},
        {0x8000000000000000, 0xFFFFFFFF00000001, {0x7FFFFFFF80000000, 0x8000000000000000}},
        {0x0000000100000000, 0x00000000FFFFFFFF, {0, 0xFFFFFFFF00000000}},
    };
    for (const Case& c : kCases) {
        for (const auto& [x, y] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
            EXPECT_EQ(calc::wide::Multiply(x, y), c.product) << std::hex << x << " * " << y;
            EXPECT_EQ(calc::wide::MultiplyByFullWord(x, y), c.product) << std::hex << x << " * " << y;
            EXPECT_EQ(calc::wide::portable::Multiply(x, y), c.product) << std::hex << x << " * " << y;
            EXPECT_EQ(calc::wide::portable::MultiplyByFullWord(x, y), c.product)
                << std::hex << x << " * " << y;
        }
    }
}

TEST(WideInteger, QuotientsWithLargeAndSmallDivisors) {
    struct Case {
        Uint128 n;
        // In each case the high word of n is below d, which is what makes the quotient fit in one
        // word. For example {2, 0} / 3 is 2^65 / 3, giving 0xAAAAAAAAAAAAAAAA with remainder 2.
        std::uint64_t d;
        Division result;
    };
    // clang-format off
    constexpr Case kCases[] = {
        {{0, 7}, 1, {7, 0}},
        {{0, kMax}, kMax, {1, 0}},
        {{kMax - 1, kMax}, kMax, {kMax, kMax - 1}},       // the largest quotient and remainder
        {{kTop - 1, kMax}, kTop, {kMax, kTop - 1}},
        {{2, 0}, 3, {0xAAAAAAAAAAAAAAAA, 2}},              // an unnormalised divisor
        {{0, 0}, 5, {0, 0}},
        {{0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, 0x100000000, {kMax, 0xFFFFFFFF}},
        // Both quotient digits estimated two too high.
        {{0x58E3ACF1F9A7B5A6, 0x047601E47A26EC1F}, 0x864863DEEF44B596, {0xA975FB83E47B9C43, 0x67B0DF3F2571FDDD}},
    };
    // clang-format on
    for (const Case& c : kCases) {
        EXPECT_EQ(calc::wide::Divide(c.n, c.d), c.result)
            << std::hex << c.n.high << ":" << c.n.low << " / " << c.d;
        // Called by its own name so that it is tested even in a build where Divide uses the
        // compiler's type.
        EXPECT_EQ(calc::wide::portable::Divide(c.n, c.d), c.result) << std::hex << c.n.high << ":" << c.n.low;
    }
}

// A normalised divisor at each pattern of its top and bottom halves, with
// dividends whose quotients lie at 0, near 2^63 and next to 2^64: both
// quotient digits at their estimates' limits (the estimate of 2^32 or more,
// the correction that stops when the partial remainder passes 2^32). Checked
// through the product, q * d + r = n with r < d, on every host.
TEST(WideInteger, NormalisedDivisorsAtTheirEdges) {
    constexpr std::uint64_t kDivisors[] = {
        kTop,     kTop + 1, kTop | 0xFFFFFFFF,  0x8000000100000000, 0xFFFFFFFF00000000, 0xFFFFFFFF00000001,
        kMax - 1, kMax,     0xC000000000000000, 0xAAAAAAAAAAAAAAAA, 0x80000000FFFFFFFF, 0xFFFFFFFE00000000,
    };
    for (const std::uint64_t d : kDivisors) {
        // clang-format off
        const Uint128 kDividends[] = {
            {0, 0}, {0, kMax}, {d >> 1, 0}, {d >> 1, kMax}, {d - 1, 0}, {d - 1, kMax}, {d - 1, ~d},
            {d - 1, kMax - (d >> 1)},
            {d - 1 - (d & 0xFFFFFFFF) / 2, 0},  // the top half d's where d's low half is not zero
            {d - (d >> 32), kTop},
        };
        // clang-format on
        for (const Uint128 n : kDividends) {
            for (const Division result : {calc::wide::DivideNormalised(n, d), calc::wide::Divide(n, d),
                                          calc::wide::portable::DivideNormalised(n, d)}) {
                EXPECT_LT(result.remainder, d) << std::hex << n.high << ":" << n.low << " / " << d;
                EXPECT_EQ(calc::wide::Add(calc::wide::Multiply(result.quotient, d), {0, result.remainder}), n)
                    << std::hex << n.high << ":" << n.low << " / " << d;
            }
        }
    }
}

TEST(WideInteger, SumsAndShiftsCarryBetweenTheWords) {
    EXPECT_EQ(calc::wide::Add({0, kMax}, {0, 1}), (Uint128{1, 0}));
    // Sums and differences wrap modulo 2^128: the carry out of the high word is lost, and 0 - 1
    // gives all ones.
    EXPECT_EQ(calc::wide::Add({kMax, kMax}, {0, 1}), (Uint128{0, 0}));
    EXPECT_EQ(calc::wide::Subtract({1, 0}, {0, 1}), (Uint128{0, kMax}));
    EXPECT_EQ(calc::wide::Subtract({0, 0}, {0, 1}), (Uint128{kMax, kMax}));
    const Uint128 x{0x0123456789ABCDEF, 0xFEDCBA9876543210};
    struct Shift {
        int n;
        Uint128 left, right;
    };
    // The counts lie on both sides of the word boundary. A count of 0 matters because shifting a
    // 64-bit word by 64 - 0 is undefined in C++, and from 64 on one word comes wholly from the
    // other.
    constexpr Shift kShifts[] = {
        {0, {0x0123456789ABCDEF, 0xFEDCBA9876543210}, {0x0123456789ABCDEF, 0xFEDCBA9876543210}},
        {4, {0x123456789ABCDEFF, 0xEDCBA98765432100}, {0x00123456789ABCDE, 0xFFEDCBA987654321}},
        {63, {0xFF6E5D4C3B2A1908, 0}, {0, 0x02468ACF13579BDF}},
        {64, {0xFEDCBA9876543210, 0}, {0, 0x0123456789ABCDEF}},
        {68, {0xEDCBA98765432100, 0}, {0, 0x00123456789ABCDE}},
        {127, {0, 0}, {0, 0}},
    };
    for (const Shift& s : kShifts) {
        EXPECT_EQ(calc::wide::ShiftLeft(x, s.n), s.left) << s.n;
        EXPECT_EQ(calc::wide::ShiftRight(x, s.n), s.right) << s.n;
    }
    // Shifting x by 127 gives zero both ways, since its top and bottom bits are clear. These two
    // cases have one bit that must survive the trip across both words.
    EXPECT_EQ(calc::wide::ShiftRight({kTop, 0}, 127), (Uint128{0, 1}));
    EXPECT_EQ(calc::wide::ShiftLeft({0, 1}, 127), (Uint128{kTop, 0}));
    // Zero has a defined answer here, the full width of 128.
    EXPECT_EQ(calc::wide::CountLeadingZeros({0, 0}), 128);
    EXPECT_EQ(calc::wide::CountLeadingZeros({0, 1}), 127);
    EXPECT_EQ(calc::wide::CountLeadingZeros({1, 0}), 63);
    EXPECT_LT((Uint128{0, kMax}), (Uint128{1, 0}));
}

// Operands with long runs of ones and zeros, where carries and quotient
// corrections happen.
std::uint64_t RandomWord(std::mt19937_64& random) {
    switch (random() % 5) {
        case 0: return random();
        case 1: return random() >> (random() % 64);
        case 2: return ~(random() >> (random() % 64));
        case 3: return random() << (32 + random() % 32);  // the low half zero
        default: return std::uint64_t{1} << (random() % 64) | (random() % 4);
    }
}

// q * d + r divided by d gives q and r back: the quotient checked through
// the product, on every host.
TEST(WideInteger, DivisionUndoesTheProduct) {
    std::mt19937_64 random(128);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t d = RandomWord(random) | 1, q = RandomWord(random), r = RandomWord(random) % d;
        const Uint128 n = calc::wide::Add(calc::wide::Multiply(q, d), {0, r});
        ASSERT_EQ(calc::wide::Divide(n, d), (Division{q, r})) << std::hex << q << " " << d << " " << r;
        ASSERT_EQ(calc::wide::portable::Divide(n, d), (Division{q, r}))
            << std::hex << q << " " << d << " " << r;
        ASSERT_EQ(calc::wide::Subtract(n, {0, r}), calc::wide::Multiply(q, d));
    }
}

#if SIMPLECALC_HAS_NATIVE_UINT128
TEST(WideInteger, PortableOperationsMatchTheCompilersOwn) {
    namespace native = calc::wide::native;
    namespace portable = calc::wide::portable;
    std::mt19937_64 random(64);
    for (int i = 0; i < 200000; ++i) {
        const Uint128 a{RandomWord(random), RandomWord(random)}, b{RandomWord(random), RandomWord(random)};
        const int n = static_cast<int>(random() % 128);
        ASSERT_EQ(portable::Multiply(a.low, b.low), native::Multiply(a.low, b.low));
        ASSERT_EQ(portable::MultiplyByFullWord(a.low, b.low), native::Multiply(a.low, b.low));
        ASSERT_EQ(portable::Add(a, b), native::Add(a, b));
        ASSERT_EQ(portable::Subtract(a, b), native::Subtract(a, b));
        ASSERT_EQ(portable::ShiftLeft(a, n), native::ShiftLeft(a, n)) << n;
        ASSERT_EQ(portable::ShiftRight(a, n), native::ShiftRight(a, n)) << n;
        const std::uint64_t d = b.low | 1;
        const Uint128 dividend{a.high % d, a.low};
        ASSERT_EQ(portable::Divide(dividend, d), native::Divide(dividend, d))
            << std::hex << dividend.high << ":" << dividend.low << " / " << d;
        const std::uint64_t normalised = b.low | kTop;
        const Uint128 below{a.high % normalised, a.low};
        ASSERT_EQ(portable::DivideNormalised(below, normalised), native::Divide(below, normalised))
            << std::hex << below.high << ":" << below.low << " / " << normalised;
    }
}
#endif

}  // namespace
