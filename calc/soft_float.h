// Exact integer emulation of x87 extended multiplication, division and the
// addition of a small integer with 64-bit precision, rounding to nearest with
// ties to even, and of ScaleByPowerOfTen's table steps built from them.
//
// Each operation rounds its exact result once, as the x87 does under a 64-bit
// precision setting, but touches neither the control word nor a status flag.
// The exponent here is unbounded: a caller checks IsNormal() and falls back to
// real x87 arithmetic whenever a result would be subnormal or overflow, where
// the x87 rounds differently (denormalised first) or gives an infinity.
//
// A value is significand * 2^exponent with the significand's top bit set, so
// an extended value with exponent field e has exponent e - 16383 - 63.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "calc/extended.h"
#include "calc/power_of_ten.h"

namespace calc::soft {

struct Extended {
    std::uint64_t significand;  // top bit set: the explicit integer bit
    int exponent;               // value = significand * 2^exponent
};

inline constexpr int kSignificandBits = 64;
inline constexpr int kExponentOffset = kExponentBias + kSignificandBits - 1;  // field - exponent
inline constexpr int kMinNormalExponent = 1 - kExponentOffset;                // field 1
inline constexpr int kMaxNormalExponent = 0x7FFE - kExponentOffset;           // field 7FFE

constexpr bool IsNormal(Extended x) {
    return x.exponent >= kMinNormalExponent && x.exponent <= kMaxNormalExponent;
}

// A non-zero integer, exactly.
constexpr Extended FromInteger(std::uint64_t value) {
    const int shift = __builtin_clzll(value);
    return {value << shift, -shift};
}

// A normal extended value's magnitude.
constexpr Extended FromBits(ExtendedBits bits) {
    return {bits.significand, (bits.sign_exponent & kExponentMask) - kExponentOffset};
}

// Precondition: IsNormal(x).
constexpr ExtendedBits ToBits(Extended x, bool negative) {
    const auto field = static_cast<std::uint16_t>(x.exponent + kExponentOffset);
    return {static_cast<std::uint16_t>(field | (negative ? kSignBit : 0)), x.significand};
}

// Precondition: IsNormal(x).
inline long double ToLongDouble(Extended x, bool negative) {
    const ExtendedBits bits = ToBits(x, negative);
    return calc::FromBits(bits.sign_exponent, bits.significand);
}

namespace detail {

// One unit more in the last place when the discarded part says so; a carry
// out of the top bit renormalises.
constexpr Extended RoundUpIf(Extended x, bool up) {
    if (!up) return x;
    if (++x.significand == 0) return {std::uint64_t{1} << 63, x.exponent + 1};
    return x;
}

// (high:low) / divisor with high < divisor: quotient and remainder.
inline void Divide128By64(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                          std::uint64_t& quotient, std::uint64_t& remainder) {
#if defined(__x86_64__)
    asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor) : "cc");
#else
    const unsigned __int128 n = (static_cast<unsigned __int128>(high) << 64) | low;
    quotient = static_cast<std::uint64_t>(n / divisor);
    remainder = static_cast<std::uint64_t>(n % divisor);
#endif
}

}  // namespace detail

// a * b, rounded once to 64 bits, to nearest, ties to even.
constexpr Extended Multiply(Extended a, Extended b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a.significand) * b.significand;
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    const int exponent = a.exponent + b.exponent + 64;
    if (high >> 63) {
        // Discarded: the low 64 bits.
        const std::uint64_t half = std::uint64_t{1} << 63;
        const bool up = low > half || (low == half && (high & 1));
        return detail::RoundUpIf({high, exponent}, up);
    }
    // Product below 2^127: keep bits 126..63, discard the low 63.
    const std::uint64_t kept = (high << 1) | (low >> 63);
    const std::uint64_t rest = low & ~(std::uint64_t{1} << 63);
    const std::uint64_t half = std::uint64_t{1} << 62;
    const bool up = rest > half || (rest == half && (kept & 1));
    return detail::RoundUpIf({kept, exponent - 1}, up);
}

namespace detail {

// The reciprocal of a normalised divisor d for DivideWithReciprocal:
// floor((2^128 - 1) / d) - 2^64.
constexpr std::uint64_t Reciprocal(std::uint64_t d) {
    return static_cast<std::uint64_t>(~static_cast<unsigned __int128>(0) / d);
}

// (high:low) / d with high < d and d normalised, by one multiplication with
// the reciprocal v of d and at most two corrections (Moeller and Granlund,
// "Improved division by invariant integers", algorithm 4).
constexpr void DivideWithReciprocal128By64(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                           std::uint64_t v, std::uint64_t& quotient,
                                           std::uint64_t& remainder) {
    unsigned __int128 estimate = static_cast<unsigned __int128>(v) * high;
    estimate += (static_cast<unsigned __int128>(high + 1) << 64) | low;
    std::uint64_t q = static_cast<std::uint64_t>(estimate >> 64);
    const auto q_low = static_cast<std::uint64_t>(estimate);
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

// a / b rounded once, with the 128-by-64 division of the significands given.
template <typename DivideSignificands>
constexpr Extended DivideRounded(Extended a, Extended b, DivideSignificands divide) {
    // Quotient of the significands in [2^63, 2^64): (a * 2^63) / b when a >= b,
    // (a * 2^64) / b otherwise. The remainder decides the rounding exactly.
    const bool shift_less = a.significand >= b.significand;
    const std::uint64_t high = shift_less ? a.significand >> 1 : a.significand;
    const std::uint64_t low = shift_less ? a.significand << 63 : 0;
    std::uint64_t quotient = 0, remainder = 0;
    divide(high, low, quotient, remainder);
    const int exponent = a.exponent - b.exponent - (shift_less ? 63 : 64);
    // Compare remainder / b with one half without overflowing 2 * remainder.
    const std::uint64_t other = b.significand - remainder;
    const bool up = remainder > other || (remainder == other && (quotient & 1));
    return RoundUpIf({quotient, exponent}, up);
}

}  // namespace detail

// a / b, rounded once to 64 bits, to nearest, ties to even.
constexpr Extended Divide(Extended a, Extended b) {
    return detail::DivideRounded(a, b, [b](std::uint64_t high, std::uint64_t low, std::uint64_t& q,
                                           std::uint64_t& r) {
        if (std::is_constant_evaluated()) {
            const unsigned __int128 n = (static_cast<unsigned __int128>(high) << 64) | low;
            q = static_cast<std::uint64_t>(n / b.significand);
            r = static_cast<std::uint64_t>(n % b.significand);
        } else {
            detail::Divide128By64(high, low, b.significand, q, r);
        }
    });
}

// The same as Divide(a, b), faster for a divisor used many times:
// `reciprocal` is detail::Reciprocal(b.significand).
constexpr Extended DivideWithReciprocal(Extended a, Extended b, std::uint64_t reciprocal) {
    return detail::DivideRounded(a, b, [b, reciprocal](std::uint64_t high, std::uint64_t low,
                                                       std::uint64_t& q, std::uint64_t& r) {
        detail::DivideWithReciprocal128By64(high, low, b.significand, reciprocal, q, r);
    });
}

namespace detail {

// s * 2^exponent rounded once to 64 bits, to nearest, ties to even, for
// 2^63 <= s < 2^127.
constexpr Extended RoundWide(unsigned __int128 s, int exponent) {
    const auto high = static_cast<std::uint64_t>(s >> 64);
    if (high == 0) return {static_cast<std::uint64_t>(s), exponent};
    const int extra = 64 - __builtin_clzll(high);  // bits beyond the 64 kept
    const auto kept = static_cast<std::uint64_t>(s >> extra);
    const std::uint64_t rest = static_cast<std::uint64_t>(s) & ((std::uint64_t{1} << extra) - 1);
    const std::uint64_t half = std::uint64_t{1} << (extra - 1);
    return RoundUpIf({kept, exponent + extra}, rest > half || (rest == half && (kept & 1)));
}

}  // namespace detail

// x + value, rounded once to 64 bits, to nearest, ties to even.
// Preconditions: x >= 2^63 (x.exponent >= 0) and value < 16; then either x
// is a whole number the sum is computed exactly from, or value is below half
// a unit of x and the sum rounds back to x.
constexpr Extended AddSmallInteger(Extended x, unsigned value) {
    if (x.exponent >= 5) return x;
    return detail::RoundWide((static_cast<unsigned __int128>(x.significand) << x.exponent) + value, 0);
}

// x rounded to the nearest integer, ties to even. Precondition: x < 2^64.
constexpr std::uint64_t RoundToInteger(Extended x) {
    if (x.exponent >= 0) return x.significand;  // already an integer (exponent 0)
    if (x.exponent < -63) {                      // below 1
        return x.exponent == -64 && x.significand > (std::uint64_t{1} << 63);
    }
    const int drop = -x.exponent;  // 1..63 fraction bits
    const std::uint64_t whole = x.significand >> drop;
    const std::uint64_t fraction = x.significand << (64 - drop);  // left-aligned: half is 2^63
    // Above one half rounds up; exactly one half only when that makes it even.
    return whole + ((fraction | (whole & 1)) > (std::uint64_t{1} << 63));
}

// ---- the power-of-ten tables, as exact significand and exponent -----------

namespace detail {

// A positive normal long double, split by exact arithmetic (scaling by powers
// of two changes nothing but the exponent).
constexpr Extended Split(long double x) {
    int exponent = 0;
    while (x >= 0x1p1024L) x *= 0x1p-1024L, exponent += 1024;
    while (x < 0x1p-1024L) x *= 0x1p1024L, exponent -= 1024;
    while (x >= 0x1p64L) x *= 0.5L, ++exponent;
    while (x < 0x1p63L) x *= 2.0L, --exponent;
    return {static_cast<std::uint64_t>(x), exponent};
}

template <int N>
struct SplitTable {
    Extended entry[N];
    std::uint64_t reciprocal[N];  // of each significand, for dividing
    constexpr explicit SplitTable(const long double (&table)[N]) : entry{}, reciprocal{} {
        for (int i = 0; i < N; ++i) {
            entry[i] = table[i] > 0 ? Split(table[i]) : Extended{0, 0};
            reciprocal[i] = table[i] > 0 ? Reciprocal(entry[i].significand) : 0;
        }
    }
};

inline constexpr SplitTable<kSmallPowerCount> kSmall{kSmallPowers};
inline constexpr SplitTable<kMiddlePowerCount> kMiddle{kMiddlePowers};
inline constexpr SplitTable<kLargePowerCount> kLarge{kLargePowers};

// The table steps for the magnitude m, multiplying or dividing.
template <bool kMultiply>
[[gnu::always_inline]] constexpr std::optional<Extended> ScaleSteps(Extended x, unsigned m) {
    const auto step = [](Extended value, const auto& table, unsigned index) {
        if constexpr (kMultiply) return Multiply(value, table.entry[index]);
        else return DivideWithReciprocal(value, table.entry[index], table.reciprocal[index]);
    };
    const unsigned middle = (m / 32) % 16, large = m / 512;
    x = step(x, kSmall, m % 32);
    if (!IsNormal(x)) return std::nullopt;
    if (middle != 0) {
        x = step(x, kMiddle, middle);
        if (!IsNormal(x)) return std::nullopt;
    }
    if (large != 0) {
        x = step(x, kLarge, large);
        if (!IsNormal(x)) return std::nullopt;
    }
    return x;
}

}  // namespace detail

// Scales below this in magnitude take the small table alone.
inline constexpr int kSmallScaleLimit = kSmallPowerCount;

// x * 10^n for |n| < kSmallScaleLimit: the one small-table step, rounded
// once. Precondition: the result is normal (so for any x from FromInteger).
constexpr Extended ScaleBySmallPowerOfTen(Extended x, int n) {
    if (n >= 0) return Multiply(x, detail::kSmall.entry[n]);
    return DivideWithReciprocal(x, detail::kSmall.entry[-n], detail::kSmall.reciprocal[-n]);
}

// x * 10^n through the power-of-ten tables, the same steps in the same order
// as calc::ScaleByPowerOfTen (small, middle, large; dividing for n < 0), each
// rounded once. Empty when some step leaves the normal range, or when
// |n| >= 5120: the caller then takes the x87 road, which decides those cases.
[[gnu::always_inline]] constexpr std::optional<Extended> ScaleByPowerOfTen(Extended x, int n) {
    if (n == 0) return x;
    if (n <= kScaleUnderflow || n >= -kScaleUnderflow) return std::nullopt;
    return n > 0 ? detail::ScaleSteps<true>(x, static_cast<unsigned>(n))
                 : detail::ScaleSteps<false>(x, static_cast<unsigned>(-n));
}

}  // namespace calc::soft
