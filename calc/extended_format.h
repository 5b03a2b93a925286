// The layout of the 80-bit extended format and its classes of encodings, as
// the x87 reads an operand.
#pragma once

#include <cstdint>

#include "calc/calc.h"

namespace calc {

inline constexpr int kExponentBias = 16383;
inline constexpr int kSignificandBits = 64;
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
inline constexpr int kSpecialExponentField = 0x7FFF;  // infinities and NaNs
inline constexpr int kMaxNormalField = 0x7FFE;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;  // of a NaN
// A value with exponent field e (1 for field 0) is significand * 2^(e - kExponentOffset).
inline constexpr int kExponentOffset = kExponentBias + kSignificandBits - 1;

// The result of every invalid operation on operands that are no NaN.
inline constexpr Extended kIndefinite{0xFFFF, 0xC000000000000000};

enum class Encoding {
    Zero,            // field 0, significand 0
    Denormal,        // field 0, integer bit clear, fraction not 0
    PseudoDenormal,  // field 0, integer bit set: read as if the field were 1
    Normal,          // field 1..7FFE, integer bit set
    Infinity,        // field 7FFF, integer bit set, fraction 0
    QuietNaN,        // field 7FFF, integer and quiet bits set
    SignallingNaN,   // field 7FFF, integer bit set, quiet bit clear, fraction not 0
    Unsupported,     // integer bit clear elsewhere: unnormals, pseudo-zeros,
                     // pseudo-infinities, pseudo-NaNs
};

constexpr Encoding Classify(Extended x) {
    const int field = x.ExponentField();
    const bool integer_bit = (x.significand & kIntegerBit) != 0;
    if (field == 0) {
        if (integer_bit) return Encoding::PseudoDenormal;
        return x.significand == 0 ? Encoding::Zero : Encoding::Denormal;
    }
    if (!integer_bit) return Encoding::Unsupported;
    if (field != kSpecialExponentField) return Encoding::Normal;
    if (x.significand == kIntegerBit) return Encoding::Infinity;
    return (x.significand & kQuietBit) ? Encoding::QuietNaN : Encoding::SignallingNaN;
}

constexpr std::uint16_t SignField(bool negative) { return negative ? kSignBit : 0; }

constexpr Extended SignedZero(bool negative) { return {SignField(negative), 0}; }

constexpr Extended Infinity(bool negative) {
    return {static_cast<std::uint16_t>(SignField(negative) | kSpecialExponentField), kIntegerBit};
}

}  // namespace calc
