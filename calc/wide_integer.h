// The 128-bit unsigned integer the core computes exact products, quotients
// and wide sums in, as two 64-bit words, with one function per operation.
// Where the compiler has unsigned __int128 the operations that carry or
// borrow between the words are done in it; elsewhere, or where the build
// asks for it (SIMPLECALC_PORTABLE_UINT128), in 64-bit words alone. The
// portable operations are always compiled, so that the tests compare them
// with the native ones where both exist.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>
#include <utility>

#include "calc/host.h"

#if defined(__SIZEOF_INT128__)
#define SIMPLECALC_HAS_NATIVE_UINT128 1
#else
#define SIMPLECALC_HAS_NATIVE_UINT128 0
#endif
#if SIMPLECALC_HAS_NATIVE_UINT128 && !defined(SIMPLECALC_PORTABLE_UINT128)
#define SIMPLECALC_NATIVE_UINT128 1
#else
#define SIMPLECALC_NATIVE_UINT128 0
#endif

namespace calc::wide {

// high * 2^64 + low. Compared as the number it is.
struct Uint128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend constexpr bool operator==(const Uint128&, const Uint128&) = default;
    friend constexpr std::strong_ordering operator<=>(const Uint128&, const Uint128&) = default;
};

// n / d when the quotient fits 64 bits (n.high < d).
struct Division {
    std::uint64_t quotient;
    std::uint64_t remainder;
    friend constexpr bool operator==(const Division&, const Division&) = default;
};

// The operations in 64-bit words alone.
namespace portable {

constexpr std::uint64_t kLow32 = 0xFFFFFFFF;

// a * b exactly, with a's low half looked at but not b's: from three
// 32 x 32 -> 64 bit products and the 64-bit product a * b, or two where a's
// low half is zero, as it is for a normalised short integer (the digit value
// of most operand texts) and for 10^0..10^13. For a b whose low half is
// seldom or never zero (a reciprocal, a power of ten from 1e14 on), Multiply's
// test of it and exchange are work without a gain.
constexpr Uint128 MultiplyByFullWord(std::uint64_t a, std::uint64_t b) {
    if ((a & kLow32) == 0) {
        // a * b = a1 * b1 * 2^64 + a1 * b0 * 2^32.
        const std::uint64_t a1 = a >> 32, low = a1 * (b & kLow32), high = a1 * (b >> 32);
        return {high + (low >> 32), low << 32};
    }
    // a * b = p11 * 2^64 + (p10 + p01) * 2^32 + p00. The low word is the one
    // 64-bit product a * b, so p00 is not needed: the middle sum's low half,
    // shifted up, carries into the high word exactly when the low word wraps
    // below it, and the sum itself may carry past 2^64 (2^96 in a * b).
    const std::uint64_t a0 = a & kLow32, a1 = a >> 32, b0 = b & kLow32, b1 = b >> 32;
    const std::uint64_t p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1, low = a * b;
    const std::uint64_t middle = p10 + p01;
    const std::uint64_t middle_carry = static_cast<std::uint64_t>(middle < p10) << 32;
    const std::uint64_t low_carry = low < (middle << 32);
    return {p11 + (middle >> 32) + middle_carry + low_carry, low};
}

// a * b exactly, the two products where either factor's low half is zero.
constexpr Uint128 Multiply(std::uint64_t a, std::uint64_t b) {
    if ((b & kLow32) == 0) std::swap(a, b);
    return MultiplyByFullWord(a, b);
}

// n / d for n.high < d and a normalised d: two 64 / 32 bit quotient digits,
// each estimated from the divisor's top word and corrected at most twice
// (Knuth's algorithm D with base 2^32). Where the divisor is new at each
// call, as in Calculate, this is the shorter chain: a reciprocal by table
// and Newton steps, or one hardware division for a 32-bit reciprocal and two
// digits by multiplication, took 1.8 and 1.2 times as long on x86-64.
constexpr Division DivideNormalised(Uint128 n, std::uint64_t d) {
    const std::uint64_t d1 = d >> 32, d0 = d & kLow32;
    // One digit of (top:next) / d for top < d, where next is a 32-bit digit;
    // the remainder is below d, so computing it modulo 2^64 is exact.
    const auto digit = [d, d1, d0](std::uint64_t top, std::uint64_t next, std::uint64_t& remainder) {
        std::uint64_t q = top / d1, r = top - q * d1;
        while ((q >> 32) != 0 || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if ((r >> 32) != 0) break;
        }
        remainder = ((top << 32) | next) - q * d;
        return q;
    };
    std::uint64_t middle = 0, remainder = 0;
    const std::uint64_t q1 = digit(n.high, n.low >> 32, middle);
    const std::uint64_t q0 = digit(middle, n.low & kLow32, remainder);
    return {(q1 << 32) | q0, remainder};
}

// n / d for n.high < d: the same, with the divisor normalised first.
constexpr Division Divide(Uint128 n, std::uint64_t d) {
    const int shift = std::countl_zero(d);
    if (shift == 0) return DivideNormalised(n, d);
    const Division division =
        DivideNormalised({(n.high << shift) | (n.low >> (64 - shift)), n.low << shift}, d << shift);
    return {division.quotient, division.remainder >> shift};
}

constexpr Uint128 Add(Uint128 a, Uint128 b) {
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low), low};
}

constexpr Uint128 Subtract(Uint128 a, Uint128 b) {
    return {a.high - b.high - (a.low < b.low), a.low - b.low};
}

// For 0 <= n < 128.
constexpr Uint128 ShiftLeft(Uint128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {a.low << (n - 64), 0};
    return {(a.high << n) | (a.low >> (64 - n)), a.low << n};
}

constexpr Uint128 ShiftRight(Uint128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return {0, a.high >> (n - 64)};
    return {a.high >> n, (a.low >> n) | (a.high << (64 - n))};
}

}  // namespace portable

#if SIMPLECALC_HAS_NATIVE_UINT128
// The same operations in the compiler's unsigned __int128.
namespace native {

using Word = unsigned __int128;

constexpr Word ToWord(Uint128 a) { return (static_cast<Word>(a.high) << 64) | a.low; }
constexpr Uint128 FromWord(Word w) {
    return {static_cast<std::uint64_t>(w >> 64), static_cast<std::uint64_t>(w)};
}

constexpr Uint128 Multiply(std::uint64_t a, std::uint64_t b) { return FromWord(static_cast<Word>(a) * b); }
// One instruction whatever the halves; b first, as the reciprocal division
// has always passed its factors, so that its code stays as it was.
constexpr Uint128 MultiplyByFullWord(std::uint64_t a, std::uint64_t b) { return Multiply(b, a); }

constexpr Division Divide(Uint128 n, std::uint64_t d) {
    const auto quotient = static_cast<std::uint64_t>(ToWord(n) / d);
    return {quotient, n.low - quotient * d};  // the remainder is below 2^64
}
constexpr Division DivideNormalised(Uint128 n, std::uint64_t d) { return Divide(n, d); }

constexpr Uint128 Add(Uint128 a, Uint128 b) { return FromWord(ToWord(a) + ToWord(b)); }
constexpr Uint128 Subtract(Uint128 a, Uint128 b) { return FromWord(ToWord(a) - ToWord(b)); }
constexpr Uint128 ShiftLeft(Uint128 a, int n) { return FromWord(ToWord(a) << n); }
constexpr Uint128 ShiftRight(Uint128 a, int n) { return FromWord(ToWord(a) >> n); }

}  // namespace native
#endif

#if SIMPLECALC_NATIVE_UINT128
namespace chosen = native;
#else
namespace chosen = portable;
#endif

// a * b, exactly.
constexpr Uint128 Multiply(std::uint64_t a, std::uint64_t b) { return chosen::Multiply(a, b); }
// The same, faster where b's low 32 bits are seldom or never zero.
constexpr Uint128 MultiplyByFullWord(std::uint64_t a, std::uint64_t b) {
    return chosen::MultiplyByFullWord(a, b);
}
// n / d with its remainder. Precondition: n.high < d.
constexpr Division Divide(Uint128 n, std::uint64_t d) { return chosen::Divide(n, d); }
// The same for a normalised divisor (top bit set), as every significand is.
constexpr Division DivideNormalised(Uint128 n, std::uint64_t d) { return chosen::DivideNormalised(n, d); }
// a + b and a - b, modulo 2^128.
constexpr Uint128 Add(Uint128 a, Uint128 b) { return chosen::Add(a, b); }
constexpr Uint128 Subtract(Uint128 a, Uint128 b) { return chosen::Subtract(a, b); }
// a * 2^n modulo 2^128 and a / 2^n, for 0 <= n < 128.
constexpr Uint128 ShiftLeft(Uint128 a, int n) { return chosen::ShiftLeft(a, n); }
constexpr Uint128 ShiftRight(Uint128 a, int n) { return chosen::ShiftRight(a, n); }

// The count of zero bits above the highest one; 128 for zero.
constexpr int CountLeadingZeros(Uint128 a) {
    return a.high != 0 ? std::countl_zero(a.high) : 64 + std::countl_zero(a.low);
}

}  // namespace calc::wide
