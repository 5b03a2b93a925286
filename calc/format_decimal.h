// The decimal form of a normal extended value: an 18-digit approximation
// computed in extended precision, then cut to 15 significant digits.
#pragma once

#include <cstdint>
#include <optional>

#include "calc/nearest_even.h"
#include "calc/power_of_ten.h"
#include "calc/unbounded_arithmetic.h"

namespace calc::format {

// |v| ~ digits * 10^(exponent - 18), with 10^17 <= digits < 10^18.
struct EighteenDigits {
    std::uint64_t digits;
    int exponent;
};

// |v| ~ 0.d1...d15 * 10^exponent, with 10^14 <= digits < 10^15.
struct FifteenDigits {
    std::uint64_t digits;
    int exponent;
};

inline constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000ULL;
inline constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000ULL;

// floor((e - bias) * 19728 / 65536) + 1: the decimal exponent of the value,
// or one off. The shift of a negative product rounds towards minus infinity.
constexpr int EstimateDecimalExponent(int exponent_field) {
    return (((exponent_field - 16383) * 19728) >> 16) + 1;
}

// Brings X to 18 digits. X / 10 rounds like an extended division
// followed by rounding to an integer: below 2^60 the quotient keeps at least
// four fraction bits, so only a remainder of exactly 5 is a tie.
constexpr EighteenDigits NormaliseToEighteen(std::uint64_t x, int exponent) {
    if (x >= kTenTo18) {
        std::uint64_t q = x / 10;
        const std::uint64_t r = x % 10;
        q += RoundsUpToNearestEven(q, r, 5);
        return {q, exponent + 1};
    }
    if (x < kTenTo17) return {x * 10, exponent - 1};
    return {x, exponent};
}

// The first 15 digits, rounded up by a 16th digit of 5 or more.
constexpr FifteenDigits CutToFifteen(EighteenDigits x) {
    // Adding 500 carries into the thousands exactly when d16 >= 5; when that
    // carry makes 16 digits of nines into 10^15, the result is 10^14 with
    // the next exponent.
    std::uint64_t rounded = x.digits + 500;
    int exponent = x.exponent;
    if (rounded >= kTenTo18) {
        rounded = kTenTo17;
        ++exponent;
    }
    return {rounded / 1000, exponent};
}

// The scaling and the rounding to an integer for a value whose table steps
// leave the normal range, by the full ScaleByPowerOfTen.
std::uint64_t ScaleAndRoundBeyondNormal(unbounded::Magnitude v, int n);

// The 18-digit approximation of a normal magnitude: the decimal exponent
// estimated, the value scaled by the power of ten that brings it to 18
// digits, rounded to an integer and brought to exactly 18 digits, with each
// extended rounding exactly as the x87 makes it.
//
// Every scaling step stays between |v| and the scaled value, inside the
// normal range; should one ever leave it, the full arithmetic decides.
[[gnu::always_inline]] inline EighteenDigits ApproximateEighteenDigits(unbounded::Magnitude v) {
    const int e = EstimateDecimalExponent(v.exponent + kExponentOffset);
    const std::optional<unbounded::Magnitude> x = power_of_ten::ScaleWhileNormal(v, 18 - e);
    const std::uint64_t rounded = x ? unbounded::RoundToInteger(*x) : ScaleAndRoundBeyondNormal(v, 18 - e);
    return NormaliseToEighteen(rounded, e);
}

}  // namespace calc::format
