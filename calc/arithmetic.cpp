// The four extended operations on every encoding, in integers, as the x87
// performs them under control word 037F: 64-bit significand, rounding to
// nearest with ties to even, every exception masked (a masked exception
// only sets its flag and delivers the default result).
//
// The order in which the x87 looks at an operation:
//   1. an unsupported encoding among the operands: invalid, the indefinite;
//   2. a NaN among the operands: that NaN, quieted, or of two NaNs the one
//      with the larger significand (on equal significands the positive
//      one); invalid when a signalling NaN takes part;
//   3. inf - inf, 0 * inf, 0 / 0, inf / inf: invalid, the indefinite;
//      a finite non-zero value divided by zero: zero-divide, infinity;
//   4. a denormal or pseudo-denormal operand: the denormal flag, and the
//      operation goes on with the value it encodes;
//   5. the exact result, rounded once: overflow (with precision) gives an
//      infinity; a result below the normal range is denormalised, then
//      rounded, and raises underflow (with precision) when it is inexact and
//      tiny, that is when rounding it to 64 bits with an unbounded exponent
//      would also stay below the normal range; any other inexact result
//      raises precision alone.
#include <bit>
#include <cstdint>
#include <utility>

#include "calc/calc.h"
#include "calc/extended_format.h"
#include "calc/nearest_even.h"
#include "calc/wide_integer.h"

namespace calc {
namespace {

using wide::Uint128;

// A finite operand: value = significand * 2^exponent, significand
// normalised (top bit set) unless it is zero.
struct Finite {
    bool negative;
    std::uint64_t significand;
    int exponent;
};

Finite FiniteOf(Extended x) {
    const bool negative = x.Negative();
    if (x.significand == 0) return {negative, 0, 0};
    // Denormals and pseudo-denormals are read as if their field were 1.
    const int exponent = (x.ExponentField() == 0 ? 1 : x.ExponentField()) - kExponentOffset;
    const int shift = std::countl_zero(x.significand);
    return {negative, x.significand << shift, exponent - shift};
}

// s >> shift, with every bit shifted out collected as a one in the lowest
// bit (a sticky bit), for any shift >= 0.
Uint128 ShiftRightSticky(Uint128 s, int shift) {
    if (shift == 0) return s;
    if (shift >= 128) return {0, s != Uint128{}};
    Uint128 kept = wide::ShiftRight(s, shift);
    kept.low |= wide::ShiftLeft(kept, shift) != s;
    return kept;
}

// The top `keep` bits of s (normalised: top bit set), keep from 0 to 63,
// rounded to nearest with ties to even. Sets `inexact` when the dropped bits
// were not all zero. A carry makes the result 2^keep.
std::uint64_t RoundToTopBits(Uint128 s, int keep, bool& inexact) {
    // Dropped: the low `drop` bits of the high word (1..64) and the low word.
    const int drop = 64 - keep;
    const std::uint64_t kept = drop == 64 ? 0 : s.high >> drop;
    const Uint128 cut{drop == 64 ? s.high : s.high & ((std::uint64_t{1} << drop) - 1), s.low};
    const Uint128 half{std::uint64_t{1} << (drop - 1), 0};
    inexact = cut != Uint128{};
    return kept + RoundsUpToNearestEven(kept, cut, half);
}

// The extended value nearest to (-1)^negative * s * 2^exponent, s != 0, and
// its flags: the last rule of the order above.
Extended RoundToExtended(bool negative, Uint128 s, int exponent, StatusFlags& flags) {
    const int leading = wide::CountLeadingZeros(s);
    s = wide::ShiftLeft(s, leading);
    exponent -= leading;
    // The exponent field of the exact value, whose top bit is worth
    // 2^(exponent + 127).
    const int field = exponent + 127 + kExponentBias;
    const std::uint16_t sign = SignField(negative);

    // Rounded to 64 bits with an unbounded exponent.
    const std::uint64_t high = s.high, low = s.low;
    const std::uint64_t half = std::uint64_t{1} << 63;
    std::uint64_t significand = high + RoundsUpToNearestEven(high, low, half);
    int rounded_field = field;
    if (significand == 0) {  // carried out of the top bit
        significand = kIntegerBit;
        ++rounded_field;
    }
    if (rounded_field > kMaxNormalField) {
        flags |= kOverflowFlag | kPrecisionFlag;
        return Infinity(negative);
    }
    if (field >= 1) {
        if (low != 0) flags |= kPrecisionFlag;
        return {static_cast<std::uint16_t>(sign | rounded_field), significand};
    }

    // Below the normal range: denormalised first, to the bits of s worth at
    // least the last bit of exponent field 0, then rounded. The top bit of s
    // is bit 62 + field of that significand.
    const bool tiny = rounded_field < 1;
    const int keep = 63 + field;
    bool inexact = true;
    const std::uint64_t denormal = keep >= 0 ? RoundToTopBits(s, keep, inexact) : 0;
    if (inexact) flags |= kPrecisionFlag | (tiny ? kUnderflowFlag : 0);
    // A carry into the integer bit makes the smallest normal value, field 1.
    const std::uint16_t denormal_field = (denormal & kIntegerBit) ? 1 : 0;
    return {static_cast<std::uint16_t>(sign | denormal_field), denormal};
}

Extended Quieted(Extended nan) { return {nan.sign_exponent, nan.significand | kQuietBit}; }

bool IsNaN(Encoding e) { return e == Encoding::QuietNaN || e == Encoding::SignallingNaN; }

// The NaN an operation with at least one NaN operand delivers.
Extended PropagateNaN(Extended a, Encoding ka, Extended b, Encoding kb, StatusFlags& flags) {
    if (ka == Encoding::SignallingNaN || kb == Encoding::SignallingNaN) flags |= kInvalidFlag;
    if (!IsNaN(kb)) return Quieted(a);
    if (!IsNaN(ka)) return Quieted(b);
    if (a.significand != b.significand) return Quieted(a.significand > b.significand ? a : b);
    return Quieted(a.Negative() ? b : a);
}

Extended Invalid(StatusFlags& flags) {
    flags |= kInvalidFlag;
    return kIndefinite;
}

bool IsDenormal(Encoding e) { return e == Encoding::Denormal || e == Encoding::PseudoDenormal; }

// a + b for finite a and b, with b's sign already that of the operand added.
Extended AddFinite(Finite a, Finite b, StatusFlags& flags) {
    if (a.significand == 0 && b.significand == 0) {
        // Exact zero sums are +0 under rounding to nearest, -0 only for -0 + -0.
        return SignedZero(a.negative && b.negative);
    }
    if (a.significand == 0) return RoundToExtended(b.negative, {0, b.significand}, b.exponent, flags);
    if (b.significand == 0) return RoundToExtended(a.negative, {0, a.significand}, a.exponent, flags);
    // a is the larger in magnitude.
    if (b.exponent > a.exponent || (b.exponent == a.exponent && b.significand > a.significand))
        std::swap(a, b);
    // One bit of headroom for the carry, 63 guard bits below the significand.
    const Uint128 wide_a = wide::ShiftLeft({0, a.significand}, 63);
    const Uint128 wide_b = ShiftRightSticky(wide::ShiftLeft({0, b.significand}, 63), a.exponent - b.exponent);
    if (a.negative == b.negative)
        return RoundToExtended(a.negative, wide::Add(wide_a, wide_b), a.exponent - 63, flags);
    const Uint128 difference = wide::Subtract(wide_a, wide_b);
    if (difference == Uint128{}) return SignedZero(false);
    return RoundToExtended(a.negative, difference, a.exponent - 63, flags);
}

Extended MultiplyFinite(Finite a, Finite b, StatusFlags& flags) {
    const bool negative = a.negative != b.negative;
    if (a.significand == 0 || b.significand == 0) return SignedZero(negative);
    const Uint128 product = wide::Multiply(a.significand, b.significand);
    return RoundToExtended(negative, product, a.exponent + b.exponent, flags);
}

// b is not zero.
Extended DivideFinite(Finite a, Finite b, StatusFlags& flags) {
    const bool negative = a.negative != b.negative;
    if (a.significand == 0) return SignedZero(negative);
    // The quotient of the significands to 64 or 65 bits, then two bits that
    // say whether the remainder is zero, below, at or above one half: enough
    // for rounding at any place above them.
    // (a * 2^64) / b, 2^63 <= quotient < 2^65: its bit 64 is whether a >= b
    // (both are normalised, so a < 2b), the rest one 128 / 64 division.
    const bool top = a.significand >= b.significand;
    const wide::Division d =
        wide::DivideNormalised({top ? a.significand - b.significand : a.significand, 0}, b.significand);
    const std::uint64_t other = b.significand - d.remainder;
    const unsigned rest = d.remainder == 0 ? 0 : d.remainder < other ? 1 : d.remainder == other ? 2 : 3;
    Uint128 shifted = wide::ShiftLeft({top, d.quotient}, 2);
    shifted.low |= rest;
    return RoundToExtended(negative, shifted, a.exponent - b.exponent - 64 - 2, flags);
}

}  // namespace

Extended Calculate(Operation op, Extended a, Extended b, StatusFlags& flags) {
    const Encoding ka = Classify(a), kb = Classify(b);
    // 1 and 2.
    if (ka == Encoding::Unsupported || kb == Encoding::Unsupported) return Invalid(flags);
    if (IsNaN(ka) || IsNaN(kb)) return PropagateNaN(a, ka, b, kb, flags);

    // 3 and the infinities.
    const bool a_infinite = ka == Encoding::Infinity, b_infinite = kb == Encoding::Infinity;
    const bool a_zero = ka == Encoding::Zero, b_zero = kb == Encoding::Zero;
    const bool b_negative = b.Negative() != (op == Operation::Subtract);
    const bool product_negative = a.Negative() != b.Negative();
    switch (op) {
        case Operation::Add:
        case Operation::Subtract:
            if (a_infinite && b_infinite && a.Negative() != b_negative) return Invalid(flags);
            break;
        case Operation::Multiply:
            if ((a_infinite && b_zero) || (a_zero && b_infinite)) return Invalid(flags);
            break;
        case Operation::Divide:
            if ((a_zero && b_zero) || (a_infinite && b_infinite)) return Invalid(flags);
            if (b_zero && !a_infinite) {
                flags |= kZeroDivideFlag;
                return Infinity(product_negative);
            }
            break;
    }

    // 4.
    if (IsDenormal(ka) || IsDenormal(kb)) flags |= kDenormalFlag;

    switch (op) {
        case Operation::Add:
        case Operation::Subtract:
            if (a_infinite) return a;
            if (b_infinite) return Infinity(b_negative);
            break;
        case Operation::Multiply:
            if (a_infinite || b_infinite) return Infinity(product_negative);
            break;
        case Operation::Divide:
            if (a_infinite) return Infinity(product_negative);
            if (b_infinite) return SignedZero(product_negative);
            break;
    }

    // 5.
    const Finite fa = FiniteOf(a);
    Finite fb = FiniteOf(b);
    switch (op) {
        case Operation::Add: return AddFinite(fa, fb, flags);
        case Operation::Subtract: fb.negative = !fb.negative; return AddFinite(fa, fb, flags);
        case Operation::Multiply: return MultiplyFinite(fa, fb, flags);
        case Operation::Divide: return DivideFinite(fa, fb, flags);
    }
    return kIndefinite;
}

}  // namespace calc
