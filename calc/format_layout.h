// Lays a decimal form out as result text: positional notation for decimal
// exponents -3..15, exponent notation otherwise.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "calc/format_decimal.h"
#include "calc/wide_integer.h"

namespace calc::format {

inline constexpr std::size_t kResultBufferSize = 64;  // a text never exceeds 23
inline constexpr int kLowestPositionalExponent = -3;
inline constexpr int kHighestPositionalExponent = 15;

namespace detail {

// The digits are assembled in registers, character i of the text in bits
// 8i..8i+7 of a number, and stored a word at a time: reading back bytes
// just written in smaller pieces would stall the store buffer.
using Chars = wide::Uint128;  // 16 characters, the first in the low word

// 0..9999 as four characters, the thousands first: one lookup for what
// would take two divisions by 100 and two lookups of digit pairs.
inline constexpr auto kFourDigits = [] {
    std::array<std::uint32_t, 10'000> chars{};
    for (std::uint32_t i = 0; i < 10'000; ++i) {
        chars[i] = ('0' + i / 1000) | ('0' + i / 100 % 10) << 8 | ('0' + i / 10 % 10) << 16 |
                   static_cast<std::uint32_t>('0' + i % 10) << 24;
    }
    return chars;
}();

inline std::uint64_t Four(std::uint32_t value) { return kFourDigits[value]; }

// The characters of `word` at `index...`, the lowest first, one by one.
template <std::size_t... index>
inline void StoreCharsAt(char* out, std::uint64_t word, std::index_sequence<index...>) {
    ((out[index] = static_cast<char>(word >> (8 * index))), ...);
}

// The first `count` characters of `word`. On a little-endian host they are
// the first bytes of the word in memory, copied as they are; elsewhere they
// are stored by character, which the compiler joins into a store of the word
// in the host's order (byte-reversed where the host has one).
template <std::size_t count>
inline void StoreChars(char* out, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &word, count);
    } else {
        StoreCharsAt(out, word, std::make_index_sequence<count>{});
    }
}

inline void Store(char* out, Chars chars) {
    StoreChars<8>(out, chars.low);
    StoreChars<8>(out + 8, chars.high);
}

// The 15 digits of 10^14 <= n < 10^15 as characters 1..15, after a '0' at 0.
inline Chars FifteenDigitChars(std::uint64_t n) {
    const auto high = static_cast<std::uint32_t>(n / 100'000'000);  // 7 digits
    const auto low = static_cast<std::uint32_t>(n % 100'000'000);   // 8 digits
    const std::uint64_t first = Four(high / 10'000) | Four(high % 10'000) << 32;
    const std::uint64_t second = Four(low / 10'000) | Four(low % 10'000) << 32;
    return {second, first};
}

// The digit count without trailing zeros: the position of the last character
// other than '0' (the first digit never is one).
inline std::size_t SignificantDigits(Chars chars) {
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    const std::uint64_t first = chars.low ^ kZeros;
    const std::uint64_t second = chars.high ^ kZeros;
    if (second != 0) return 15 - static_cast<std::size_t>(std::countl_zero(second) / 8);
    return 7 - static_cast<std::size_t>(std::countl_zero(first) / 8);
}

// Writes 0 < e <= 9999 without leading zeros (four bytes are touched);
// returns the count of digits.
inline std::size_t WriteExponentMagnitude(char* out, unsigned e) {
    const std::size_t skip = e >= 1000 ? 0 : e >= 100 ? 1 : e >= 10 ? 2 : 3;
    StoreChars<4>(out, Four(e) >> (8 * skip));
    return 4 - skip;
}

}  // namespace detail

// The text of a decimal form into out (kResultBufferSize chars); returns its
// length. Writes are of fixed size and the pointer advances by the part that
// counts: the buffer has room for the overrun. The first 16 characters of
// out are written on every path, whatever the text's length.
inline std::size_t LayOut(char* out, bool negative, FifteenDigits form, char separator) {
    const detail::Chars chars = detail::FifteenDigitChars(form.digits);
    const std::size_t count = detail::SignificantDigits(chars);
    const detail::Chars digits = wide::ShiftRight(chars, 8);  // S, then zeros up to 15 digits

    char* p = out;
    *p = '-';
    p += negative;
    const int e = form.exponent;
    if (e > kHighestPositionalExponent || e < kLowestPositionalExponent) {
        *p++ = static_cast<char>(digits.low);
        *p = separator;
        p += count > 1;
        detail::Store(p, wide::ShiftRight(digits, 8));
        p += count - 1;
        *p++ = 'E';
        const int power = e - 1;
        *p = '-';
        p += power < 0;
        p += detail::WriteExponentMagnitude(p, static_cast<unsigned>(power < 0 ? -power : power));
    } else if (e <= 0) {
        std::memcpy(p, "0.000", 6);
        p[1] = separator;
        p += 2 - e;
        detail::Store(p, digits);
        p += count;
    } else {
        // The first e of the 15 digits: S, and zeros up to e digits when shorter.
        const auto whole = static_cast<std::size_t>(e);
        detail::Store(p, digits);
        p += whole;
        if (count > whole) {  // whole <= 14 here
            *p++ = separator;
            detail::Store(p, wide::ShiftRight(digits, static_cast<int>(8 * whole)));
            p += count - whole;
        }
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace calc::format
