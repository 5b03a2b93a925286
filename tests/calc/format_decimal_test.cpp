// The 18-digit approximation of the result format: always 18 digits, and
// the road through the full scaling (taken should a table step ever leave
// the normal range) agrees with the fast one.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "calc/format_decimal.h"

namespace {

using calc::format::EighteenDigits;
using calc::unbounded::Magnitude;

Magnitude OfField(int exponent_field, std::uint64_t significand) {
    return {significand, exponent_field - calc::kExponentOffset};
}

TEST(EighteenDigits, StaysWithinEighteenDigits) {
    for (int field = 1; field <= 32766; ++field)
        for (const std::uint64_t significand :
             {0x8000000000000000ULL, 0xFFFFFFFFFFFFFFFFULL, 0xC90FDAA22168C235ULL}) {
            const EighteenDigits x = calc::format::ApproximateEighteenDigits(OfField(field, significand));
            ASSERT_GE(x.digits, calc::format::kTenTo17) << field;
            ASSERT_LT(x.digits, calc::format::kTenTo18) << field;
        }
}

TEST(EighteenDigits, TheFullScalingAgreesWithTheFastOne) {
    std::mt19937_64 random(16383);
    std::uniform_int_distribution<int> field(1, 32766);
    for (int i = 0; i < 20000; ++i) {
        const Magnitude v = OfField(field(random), random() | (1ULL << 63));
        const int e = calc::format::EstimateDecimalExponent(v.exponent + calc::kExponentOffset);
        const EighteenDigits fast = calc::format::ApproximateEighteenDigits(v);
        const EighteenDigits full =
            calc::format::NormaliseToEighteen(calc::format::ScaleAndRoundBeyondNormal(v, 18 - e), e);
        ASSERT_EQ(full.digits, fast.digits) << std::hex << v.significand << " " << std::dec << v.exponent;
        ASSERT_EQ(full.exponent, fast.exponent);
    }
}

}  // namespace
