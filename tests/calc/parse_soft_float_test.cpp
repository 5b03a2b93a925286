// The integer emulation of one extended rounding against the x87 itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "calc/fpu.h"
#include "calc/soft_float.h"

namespace {

using calc::soft::Extended;

// x87 arithmetic on values the compiler cannot see through.
long double HardwareMultiply(long double a, long double b) {
    // The "+m" constraints keep both operands in memory and tell the compiler that they may change
    // here. Without this it could fold the multiplication at compile time, and the test would
    // compare the emulation with the compiler's arithmetic instead of the processor's.
    asm volatile("" : "+m"(a), "+m"(b));
    long double r = a * b;
    // Makes the compiler have the product ready in memory at this point, so it is neither dropped
    // nor postponed.
    asm volatile("" : "+m"(r));
    return r;
}

long double HardwareDivide(long double a, long double b) {
    asm volatile("" : "+m"(a), "+m"(b));
    long double r = a / b;
    asm volatile("" : "+m"(r));
    return r;
}

// Compares the two encodings field by field as integers, so a difference in the last bit shows.
// The ASSERT macros return only from this helper, which is why the calling loops test HasFailure()
// themselves. The operands a and b serve the failure message alone.
void ExpectSameBits(Extended soft, long double hard, const char* what, Extended a, Extended b) {
    const calc::ExtendedBits want = calc::BitsOf(hard);
    ASSERT_TRUE(calc::soft::IsNormal(soft)) << what;
    const calc::ExtendedBits got = calc::soft::ToBits(soft, false);
    ASSERT_EQ(got.sign_exponent, want.sign_exponent)
        << what << std::hex << " a=" << a.significand << " b=" << b.significand;
    ASSERT_EQ(got.significand, want.significand)
        << what << std::hex << " a=" << a.significand << " b=" << b.significand;
}

// Significands that stress the rounding: random, and ones with long runs of
// ones or zeros that produce ties and near-ties.
std::uint64_t RandomSignificand(std::mt19937_64& random) {
    // Each branch below sets this bit, so the significand lies between 2^63 and 2^64 - 1 and is
    // normalised.
    const std::uint64_t top = std::uint64_t{1} << 63;
    switch (random() % 4) {
        case 0: return top | random();
        case 1: return top | (random() >> (random() % 64));          // runs of zeros
        case 2: return ~(random() >> (random() % 64)) | top;         // runs of ones
        // At most four bits set: the top one, one of bits 0 to 62 and the lowest two. A shift of
        // 62 with a low value of 3 gives 0xC000000000000003.
        default: return top | (std::uint64_t{1} << (random() % 63)) | (random() % 4);
    }
}

TEST(SoftFloat, MultiplyAndDivideRoundLikeTheX87) {
    // The hardware results depend on the precision and rounding mode in the x87 control word, so
    // the setting must be in force before the first hardware operation and stay so through the
    // loop.
    calc::fpu::ControlWordScope setting(calc::fpu::kConversionSetting);
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 200000; ++i) {
        // The value is significand * 2^exponent. Exponents run from -100 to 99, so products and
        // quotients stay far from the limits of the extended range. The braces evaluate left to
        // right, which together with the fixed seed makes a failing pair come up again.
        const Extended a{RandomSignificand(random), static_cast<int>(random() % 200) - 100};
        const Extended b{RandomSignificand(random), static_cast<int>(random() % 200) - 100};
        const long double ha = calc::soft::ToLongDouble(a, false);
        const long double hb = calc::soft::ToLongDouble(b, false);
        ExpectSameBits(calc::soft::Multiply(a, b), HardwareMultiply(ha, hb), "multiply", a, b);
        const long double quotient = HardwareDivide(ha, hb);
        ExpectSameBits(calc::soft::Divide(a, b), quotient, "divide", a, b);
        // The reciprocal is made from the significand of b alone. This route has to round exactly
        // like the plain division, so both are held against the same hardware quotient.
        ExpectSameBits(calc::soft::DivideWithReciprocal(a, b, calc::soft::detail::Reciprocal(b.significand)),
                       quotient, "divide with reciprocal", a, b);
        if (HasFailure()) break;
    }
    // The x87 exception flags are sticky. They are cleared while the setting is still in force,
    // because a flag left standing would trap later if the restored control word unmasks it.
    calc::fpu::ClearFlagsIfSet();
}

long double HardwareAdd(long double a, long double b) {
    asm volatile("" : "+m"(a), "+m"(b));
    long double r = a + b;
    asm volatile("" : "+m"(r));
    return r;
}

// Around 2^64, where a digit added to M starts to round, and far beyond.
TEST(SoftFloat, AddSmallIntegerRoundsLikeTheX87) {
    calc::fpu::ControlWordScope setting(calc::fpu::kConversionSetting);
    std::mt19937_64 random(64);
    for (int i = 0; i < 100000; ++i) {
        // With exponent 0 the sum can pass 2^64 and lose its low bit: 2^64 - 1 plus 2 is a tie
        // between 2^64 and 2^64 + 2 and goes to the even 2^64. From exponent 5 on, half a unit is
        // at least 16, so a value up to 15 leaves a unchanged.
        const Extended a{RandomSignificand(random), static_cast<int>(random() % 10)};
        const unsigned value = static_cast<unsigned>(random() % 16);
        const long double sum = HardwareAdd(calc::soft::ToLongDouble(a, false), static_cast<long double>(value));
        // The last argument is only printed. It holds the plain digit, without the top bit a
        // normalised significand has.
        ExpectSameBits(calc::soft::AddSmallInteger(a, value), sum, "add", a, Extended{value, 0});
        if (HasFailure()) break;
    }
    calc::fpu::ClearFlagsIfSet();
}

TEST(SoftFloat, ExactCasesAndCarries) {
    // A product just below 2^127 whose rounding carries into a new top bit.
    const Extended carried = calc::soft::Multiply({0x8000000000000001, -63}, {0xFFFFFFFFFFFFFFFE, -64});
    // (2^63 + 1) * (2^64 - 2) is 2^127 - 2. Cut to 64 bits it rounds up to 2^64, which does not
    // fit, so the significand becomes 2^63 and the exponent rises by one, from -64 to -63.
    EXPECT_EQ(carried.significand, std::uint64_t{1} << 63);
    EXPECT_EQ(carried.exponent, -63);
    // All ones times three halves: the low bit is dropped, rounding down.
    const Extended dropped = calc::soft::Multiply({~std::uint64_t{0}, 0}, {std::uint64_t{3} << 62, -63});
    // The upper word of the product is 0xBFFFFFFFFFFFFFFF with a quarter left over, which is under
    // one half.
    EXPECT_EQ(dropped.significand, std::uint64_t{0xBFFFFFFFFFFFFFFF});
    EXPECT_EQ(dropped.exponent, 1);
    // 1 / 3 and 2 / 3: remainders below and above one half.
    const Extended one = calc::soft::FromInteger(1), two = calc::soft::FromInteger(2);
    const Extended three = calc::soft::FromInteger(3);
    // Both quotients have the significand 2^65 / 3, which is 0xAAAAAAAAAAAAAAAA and two thirds, so
    // it rounds up to end in B. They differ only in the exponent.
    EXPECT_EQ(calc::soft::Divide(one, three).significand, std::uint64_t{0xAAAAAAAAAAAAAAAB});
    EXPECT_EQ(calc::soft::Divide(two, three).significand, std::uint64_t{0xAAAAAAAAAAAAAAAB});
    EXPECT_EQ(calc::soft::Divide(two, three).exponent, -64);
    EXPECT_EQ(calc::soft::Divide(three, three).significand, std::uint64_t{1} << 63);
}

TEST(SoftFloat, RoundToIntegerTiesToEven) {
    struct Case {
        std::uint64_t significand;
        int exponent;
        std::uint64_t rounded;
    };
    // Each value is significand * 2^exponent. The fourth case is 0.5 + 2^-64, the smallest step
    // above the tie, and must give 1 where the exact tie gives 0. The last two are whole numbers
    // and lose nothing.
    constexpr Case kCases[] = {
        {std::uint64_t{5} << 61, -62, 2},   // 2.5
        {std::uint64_t{7} << 61, -62, 4},   // 3.5
        {std::uint64_t{1} << 63, -64, 0},   // 0.5
        {(std::uint64_t{1} << 63) + 1, -64, 1},
        {std::uint64_t{1} << 63, -65, 0},   // 0.25
        {std::uint64_t{1} << 63, -3, std::uint64_t{1} << 60},
        {0xDE0B6B3A76400000, -4, 1000000000000000000},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(calc::soft::RoundToInteger({c.significand, c.exponent}), c.rounded)
            << std::hex << c.significand << " " << std::dec << c.exponent;
}

TEST(SoftFloat, PowerTablesSplitExactly) {
    // Uses EXPECT, not ASSERT, so that one run reports every wrong entry with its index.
    const auto expect = [](const Extended& split, long double entry, int index) {
        const calc::ExtendedBits want = calc::BitsOf(entry);
        const calc::ExtendedBits got = calc::soft::ToBits(split, false);
        EXPECT_EQ(got.sign_exponent, want.sign_exponent) << index;
        EXPECT_EQ(got.significand, want.significand) << index;
    };
    using namespace calc::soft::detail;
    for (int i = 0; i < calc::kSmallPowerCount; ++i) expect(kSmall.entry[i], calc::kSmallPowers[i], i);
    // Index 0 would stand for 10^0, which the small table covers, so this loop and the next start
    // at 1.
    for (int i = 1; i < calc::kMiddlePowerCount; ++i) expect(kMiddle.entry[i], calc::kMiddlePowers[i], i);
    for (int i = 1; i < calc::kLargePowerCount; ++i) expect(kLarge.entry[i], calc::kLargePowers[i], i);
}

// The emulated scaling against calc::ScaleByPowerOfTen on the x87, wherever
// the emulation claims a normal result.
TEST(SoftFloat, ScaleByPowerOfTenMatchesTheX87Steps) {
    calc::fpu::ControlWordScope setting(calc::fpu::kConversionSetting);
    std::mt19937_64 random(4932);
    int compared = 0;
    for (int i = 0; i < 100000; ++i) {
        const Extended x{RandomSignificand(random), static_cast<int>(random() % 20000) - 10000};
        // Powers from -5119 to 5119 reach past the extended range of about 10^4932, so some
        // results overflow or underflow. The emulation then returns nothing and the sample is
        // skipped.
        const int n = static_cast<int>(random() % 10239) - 5119;
        const auto soft = calc::soft::ScaleByPowerOfTen(x, n);
        if (!soft) continue;
        ++compared;
        long double hx = calc::soft::ToLongDouble(x, false);
        asm volatile("" : "+m"(hx));
        long double hard = calc::ScaleByPowerOfTen(hx, n);
        asm volatile("" : "+m"(hard));
        const calc::ExtendedBits want = calc::BitsOf(hard);
        const calc::ExtendedBits got = calc::soft::ToBits(*soft, false);
        ASSERT_EQ(got.sign_exponent, want.sign_exponent) << std::hex << x.significand << " " << n;
        ASSERT_EQ(got.significand, want.significand) << std::hex << x.significand << " " << n;
    }
    EXPECT_GT(compared, 10000);  // the comparison must not be vacuous
    calc::fpu::ClearFlagsIfSet();
}

}  // namespace
