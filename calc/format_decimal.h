// The decimal form of a normal extended value: an 18-digit approximation
// computed in extended precision, then cut to 15 significant digits.
#pragma once

#include <cstdint>

namespace calc::format_detail {

// A normal extended value's magnitude: exponent field 1..32766, integer bit set.
struct NormalMagnitude {
    int exponent_field;
    std::uint64_t significand;
};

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

inline constexpr std::uint64_t kTenTo14 = 100'000'000'000'000ULL;
inline constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000ULL;
inline constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000ULL;
inline constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000ULL;

// floor((e - bias) * 19728 / 65536) + 1: the decimal exponent of the value,
// or one off. The shift of a negative product rounds towards minus infinity.
constexpr int EstimateDecimalExponent(int exponent_field) {
    return (((exponent_field - 16383) * 19728) >> 16) + 1;
}

// The integer nearest to x, ties to even, for x with a 64-bit significand and
// a value below 2^64.
constexpr std::uint64_t RoundToInteger(std::uint64_t significand, int binary_exponent) {
    if (binary_exponent >= 63) return significand;  // already an integer
    if (binary_exponent < -1) return 0;              // below 0.5
    const int drop = 63 - binary_exponent;           // 1..64 fraction bits
    const std::uint64_t whole = drop == 64 ? 0 : significand >> drop;
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    const std::uint64_t rest = significand & ((half << 1) - 1);  // wraps to all ones at 64
    return whole + (rest > half || (rest == half && (whole & 1)));
}

// Step 4: brings X to 18 digits. X / 10 rounds like an extended division
// followed by rounding to an integer: below 2^60 the quotient keeps at least
// four fraction bits, so only a remainder of exactly 5 is a tie.
constexpr EighteenDigits NormaliseToEighteen(std::uint64_t x, int exponent) {
    if (x >= kTenTo18) {
        std::uint64_t q = x / 10;
        const std::uint64_t r = x % 10;
        q += r > 5 || (r == 5 && (q & 1));
        return {q, exponent + 1};
    }
    if (x < kTenTo17) return {x * 10, exponent - 1};
    return {x, exponent};
}

// Step 5: the first 15 digits, rounded up by a 16th digit of 5 or more.
constexpr FifteenDigits CutToFifteen(EighteenDigits x) {
    std::uint64_t n = x.digits / 1000;
    const bool round_up = x.digits - n * 1000 >= 500;  // d16 >= 5
    int exponent = x.exponent;
    if (round_up && ++n == kTenTo15) {
        n = kTenTo14;
        ++exponent;
    }
    return {n, exponent};
}

// Steps 1 to 4 for a normal magnitude, bit-exact to the x87 sequence under
// 64-bit precision and round to nearest.
EighteenDigits ApproximateEighteenDigits(NormalMagnitude v);

}  // namespace calc::format_detail
