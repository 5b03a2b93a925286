// Bit-level access to the x87 80-bit extended format.
#pragma once

#include <cstdint>
#include <cstring>

#include "calc/calc.h"

namespace calc {

struct ExtendedBits {
    std::uint16_t sign_exponent;  // sign bit and 15-bit exponent field, bias 16383
    std::uint64_t significand;    // top bit is the explicit integer bit
};

inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
inline constexpr std::uint16_t kSignBit = 0x8000;

inline ExtendedBits BitsOf(long double x) {
    ExtendedBits bits;
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &x, sizeof raw);
    std::memcpy(&bits.significand, raw, 8);
    std::memcpy(&bits.sign_exponent, raw + 8, 2);
    return bits;
}

inline long double FromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &significand, 8);
    std::memcpy(raw + 8, &sign_exponent, 2);
    long double x;
    std::memcpy(&x, raw, sizeof raw);
    return x;
}

}  // namespace calc
