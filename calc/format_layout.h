// Lays a decimal form out as result text: positional notation for decimal
// exponents -3..15, exponent notation otherwise.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "calc/format_decimal.h"
#include "calc/host.h"

namespace calc::format_detail {

inline constexpr std::size_t kResultBufferSize = 64;  // a text never exceeds 23
inline constexpr int kLowestPositionalExponent = -3;
inline constexpr int kHighestPositionalExponent = 15;

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits are assembled in registers and stored with fixed-size writes:
// reading back bytes just written in smaller pieces would stall the store
// buffer. Character i of the text is byte i of the little-endian words.
using Chars = Uint128;  // 16 characters

inline std::uint64_t Pair(std::uint32_t value) {  // 0..99 as two characters
    std::uint16_t pair;
    std::memcpy(&pair, kDigitPairs + 2 * value, 2);
    return pair;
}

inline void Store(char* out, Chars chars) { std::memcpy(out, &chars, sizeof chars); }

// The 15 digits of 10^14 <= n < 10^15 as characters 1..15, after a '0' at 0.
inline Chars FifteenDigitChars(std::uint64_t n) {
    const auto high = static_cast<std::uint32_t>(n / 100'000'000);  // 7 digits
    const auto low = static_cast<std::uint32_t>(n % 100'000'000);   // 8 digits
    const std::uint32_t h1 = high / 10'000, h2 = high % 10'000;
    const std::uint32_t l1 = low / 10'000, l2 = low % 10'000;
    const std::uint64_t first =
        Pair(h1 / 100) | Pair(h1 % 100) << 16 | Pair(h2 / 100) << 32 | Pair(h2 % 100) << 48;
    const std::uint64_t second =
        Pair(l1 / 100) | Pair(l1 % 100) << 16 | Pair(l2 / 100) << 32 | Pair(l2 % 100) << 48;
    return static_cast<Chars>(second) << 64 | first;
}

// The digit count without trailing zeros: the position of the last character
// other than '0' (the first digit never is one).
inline std::size_t SignificantDigits(Chars chars) {
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    const std::uint64_t first = static_cast<std::uint64_t>(chars) ^ kZeros;
    const std::uint64_t second = static_cast<std::uint64_t>(chars >> 64) ^ kZeros;
    if (second != 0) return 15 - static_cast<std::size_t>(std::countl_zero(second) / 8);
    return 7 - static_cast<std::size_t>(std::countl_zero(first) / 8);
}

// Writes 0 < e <= 9999 without leading zeros (four bytes are touched);
// returns the count of digits.
inline std::size_t WriteExponentMagnitude(char* out, unsigned e) {
    const std::size_t skip = e >= 1000 ? 0 : e >= 100 ? 1 : e >= 10 ? 2 : 3;
    const auto chars = static_cast<std::uint32_t>((Pair(e / 100) | Pair(e % 100) << 16) >> (8 * skip));
    std::memcpy(out, &chars, 4);
    return 4 - skip;
}

// The text of a decimal form into out (kResultBufferSize chars); returns its
// length. Writes are of fixed size and the pointer advances by the part that
// counts: the buffer has room for the overrun.
inline std::size_t LayOut(char* out, bool negative, FifteenDigits form, char separator) {
    const Chars chars = FifteenDigitChars(form.digits);
    const std::size_t count = SignificantDigits(chars);
    const Chars digits = chars >> 8;  // S, then zeros up to 15 digits

    char* p = out;
    *p = '-';
    p += negative;
    const int e = form.exponent;
    if (e > kHighestPositionalExponent || e < kLowestPositionalExponent) {
        *p++ = static_cast<char>(digits);
        *p = separator;
        p += count > 1;
        Store(p, digits >> 8);
        p += count - 1;
        *p++ = 'E';
        const int power = e - 1;
        *p = '-';
        p += power < 0;
        p += WriteExponentMagnitude(p, static_cast<unsigned>(power < 0 ? -power : power));
    } else if (e <= 0) {
        std::memcpy(p, "0.000", 6);
        p[1] = separator;
        p += 2 - e;
        Store(p, digits);
        p += count;
    } else {
        // The first e of the 15 digits: S, and zeros up to e digits when shorter.
        const auto whole = static_cast<std::size_t>(e);
        Store(p, digits);
        p += whole;
        if (count > whole) {  // whole <= 14 here
            *p++ = separator;
            Store(p, digits >> (8 * whole));
            p += count - whole;
        }
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace calc::format_detail
