// Extended multiplication, division and the addition of a small integer on
// non-zero magnitudes with an unbounded exponent: each rounds its exact
// result once to 64 bits, to nearest with ties to even, as the x87 does, but
// knows neither subnormals nor overflow. This is the fast road of operand
// parsing and result formatting, whose steps stay in the normal range; a
// caller checks IsNormal() and takes the full arithmetic (Calculate)
// whenever a step leaves it.
//
// A magnitude is significand * 2^exponent with the significand's top bit
// set, so a normal extended value with exponent field e has the exponent
// e - 16383 - 63.
#pragma once

#include <bit>
#include <cstdint>

#include "calc/extended_format.h"
#include "calc/nearest_even.h"
#include "calc/wide_integer.h"

namespace calc::unbounded {

struct Magnitude {
    std::uint64_t significand;  // top bit set: the explicit integer bit
    int exponent;               // value = significand * 2^exponent
};

inline constexpr int kMinNormalExponent = 1 - kExponentOffset;                // field 1
inline constexpr int kMaxNormalExponent = kMaxNormalField - kExponentOffset;  // field 7FFE

constexpr bool IsNormal(Magnitude x) {
    return x.exponent >= kMinNormalExponent && x.exponent <= kMaxNormalExponent;
}

// A non-zero integer, exactly.
constexpr Magnitude FromInteger(std::uint64_t value) {
    const int shift = std::countl_zero(value);
    return {value << shift, -shift};
}

// The magnitude of a normal extended value.
constexpr Magnitude MagnitudeOf(Extended x) { return {x.significand, x.ExponentField() - kExponentOffset}; }

// The extended value of a magnitude. Precondition: IsNormal(x).
constexpr Extended Pack(Magnitude x, bool negative) {
    return {static_cast<std::uint16_t>((x.exponent + kExponentOffset) | SignField(negative)), x.significand};
}

namespace detail {

// One unit more in the last place when the discarded part says so; a carry
// out of the top bit renormalises.
constexpr Magnitude RoundUpIf(Magnitude x, bool up) {
    if (!up) return x;
    if (++x.significand == 0) return {kIntegerBit, x.exponent + 1};
    return x;
}

}  // namespace detail

// a * b, rounded once to 64 bits, to nearest, ties to even; the exact
// product of the significands is kProduct's (wide::MultiplyByFullWord, for
// a b whose significand seldom or never has a zero low half).
template <wide::Uint128 (*kProduct)(std::uint64_t, std::uint64_t) = wide::Multiply>
constexpr Magnitude Multiply(Magnitude a, Magnitude b) {
    const wide::Uint128 product = kProduct(a.significand, b.significand);
    const std::uint64_t high = product.high, low = product.low;
    const int exponent = a.exponent + b.exponent + 64;
    if (high >> 63) {
        // Discarded: the low 64 bits.
        const std::uint64_t half = std::uint64_t{1} << 63;
        return detail::RoundUpIf({high, exponent}, RoundsUpToNearestEven(high, low, half));
    }
    // Product below 2^127: keep bits 126..63, discard the low 63.
    const std::uint64_t kept = (high << 1) | (low >> 63);
    const std::uint64_t rest = low & ~(std::uint64_t{1} << 63);
    const std::uint64_t half = std::uint64_t{1} << 62;
    return detail::RoundUpIf({kept, exponent - 1}, RoundsUpToNearestEven(kept, rest, half));
}

// The reciprocal of a normalised divisor d for DivideWithReciprocal:
// floor((2^128 - 1) / d) - 2^64, which is (2^128 - 1 - 2^64 d) / d, whose
// dividend is ~d:~0.
constexpr std::uint64_t Reciprocal(std::uint64_t d) {
    return wide::DivideNormalised({~d, ~std::uint64_t{0}}, d).quotient;
}

namespace detail {

// (high:low) / d with high < d and d normalised, by one multiplication with
// the reciprocal v of d and at most two corrections (Moeller and Granlund,
// "Improved division by invariant integers", algorithm 4).
constexpr void DivideWithReciprocal128By64(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                           std::uint64_t v, std::uint64_t& quotient,
                                           std::uint64_t& remainder) {
    const wide::Uint128 estimate = wide::Add(wide::MultiplyByFullWord(high, v), {high + 1, low});
    std::uint64_t q = estimate.high;
    const std::uint64_t q_low = estimate.low;
    std::uint64_t r = low - q * d;
    if (r > q_low) {
        --q;
        r += d;
    }
    if (r >= d) [[unlikely]] {
        ++q;
        r -= d;
    }
    quotient = q;
    remainder = r;
}

// (high:low) / d with high < d and d normalised: quotient and remainder.
constexpr void Divide128By64(std::uint64_t high, std::uint64_t low, std::uint64_t d, std::uint64_t& quotient,
                             std::uint64_t& remainder) {
    const wide::Division division = wide::DivideNormalised({high, low}, d);
    quotient = division.quotient;
    remainder = division.remainder;
}

// a / b rounded once, with the 128-by-64 division of the significands given.
template <typename DivideSignificands>
constexpr Magnitude DivideRounded(Magnitude a, Magnitude b, DivideSignificands divide) {
    // Quotient of the significands in [2^63, 2^64): (a * 2^63) / b when a >= b,
    // (a * 2^64) / b otherwise. The remainder decides the rounding exactly.
    const bool shift_less = a.significand >= b.significand;
    const std::uint64_t high = shift_less ? a.significand >> 1 : a.significand;
    const std::uint64_t low = shift_less ? a.significand << 63 : 0;
    std::uint64_t quotient = 0, remainder = 0;
    divide(high, low, quotient, remainder);
    const int exponent = a.exponent - b.exponent - (shift_less ? 63 : 64);
    // remainder / b against one half is remainder against b - remainder,
    // without overflowing 2 * remainder.
    const std::uint64_t other = b.significand - remainder;
    return RoundUpIf({quotient, exponent}, RoundsUpToNearestEven(quotient, remainder, other));
}

}  // namespace detail

// a / b, rounded once to 64 bits, to nearest, ties to even.
constexpr Magnitude Divide(Magnitude a, Magnitude b) {
    return detail::DivideRounded(
        a, b, [b](std::uint64_t high, std::uint64_t low, std::uint64_t& q, std::uint64_t& r) {
            detail::Divide128By64(high, low, b.significand, q, r);
        });
}

// The same as Divide(a, b), faster for a divisor used many times:
// `reciprocal` is Reciprocal(b.significand).
constexpr Magnitude DivideWithReciprocal(Magnitude a, Magnitude b, std::uint64_t reciprocal) {
    return detail::DivideRounded(
        a, b, [b, reciprocal](std::uint64_t high, std::uint64_t low, std::uint64_t& q, std::uint64_t& r) {
            detail::DivideWithReciprocal128By64(high, low, b.significand, reciprocal, q, r);
        });
}

namespace detail {

// s * 2^exponent rounded once to 64 bits, to nearest, ties to even, for
// 2^63 <= s < 2^127.
constexpr Magnitude RoundWide(wide::Uint128 s, int exponent) {
    if (s.high == 0) return {s.low, exponent};
    const int extra = 64 - std::countl_zero(s.high);  // bits beyond the 64 kept
    const std::uint64_t kept = wide::ShiftRight(s, extra).low;
    const std::uint64_t rest = s.low & ((std::uint64_t{1} << extra) - 1);
    const std::uint64_t half = std::uint64_t{1} << (extra - 1);
    return RoundUpIf({kept, exponent + extra}, RoundsUpToNearestEven(kept, rest, half));
}

}  // namespace detail

// x + value, rounded once to 64 bits, to nearest, ties to even.
// Preconditions: x >= 2^63 (x.exponent >= 0) and value < 16; then either x
// is a whole number the sum is computed exactly from, or value is below half
// a unit of x and the sum rounds back to x.
//
// The sum is (significand + value / 2^e) * 2^e + value mod 2^e for the
// exponent e: where the first part does not carry beyond 64 bits, it is the
// kept part and value mod 2^e the cut one, with no wide sum to shift.
constexpr Magnitude AddSmallInteger(Magnitude x, unsigned value) {
    const int e = x.exponent;
    if (e >= 5) return x;
    const std::uint64_t kept = x.significand + (value >> e);
    if (kept < x.significand) [[unlikely]]  // a carry: 65 + e bits
        return detail::RoundWide(wide::Add(wide::ShiftLeft({0, x.significand}, e), {0, value}), 0);
    if (e == 0) return {kept, 0};
    const unsigned cut = value & ((1U << e) - 1), half = 1U << (e - 1);
    return detail::RoundUpIf({kept, e}, RoundsUpToNearestEven(kept, cut, half));
}

// x rounded to the nearest integer, ties to even. Precondition: x < 2^64.
constexpr std::uint64_t RoundToInteger(Magnitude x) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;  // of a left-aligned fraction
    if (x.exponent >= 0) return x.significand;               // already an integer (exponent 0)
    if (x.exponent < -63) {                                  // below 1: 0 or, from one half up, 1
        return x.exponent == -64 && RoundsUpToNearestEven(0, x.significand, kHalf);
    }
    const int drop = -x.exponent;  // 1..63 fraction bits
    const std::uint64_t whole = x.significand >> drop;
    const std::uint64_t fraction = x.significand << (64 - drop);  // left-aligned
    return whole + RoundsUpToNearestEven(whole, fraction, kHalf);
}

}  // namespace calc::unbounded
