// Lays a decimal form out as result text: positional notation for decimal
// exponents -3..15, exponent notation otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "calc/format_decimal.h"

namespace calc::format_detail {

inline constexpr std::size_t kResultBufferSize = 64;  // a text never exceeds 23
inline constexpr int kLowestPositionalExponent = -3;
inline constexpr int kHighestPositionalExponent = 15;

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the 15 digits of 10^14 <= n < 10^15 to out[0..15), two at a time.
inline void WriteFifteenDigits(char* out, std::uint64_t n) {
    // Split into 7 + 8 digits so the pair loop runs on 32-bit numbers.
    auto high = static_cast<std::uint32_t>(n / 100'000'000);
    auto low = static_cast<std::uint32_t>(n % 100'000'000);
    for (int i = 13; i >= 7; i -= 2) {
        std::memcpy(out + i, kDigitPairs + 2 * (low % 100), 2);
        low /= 100;
    }
    for (int i = 5; i >= 1; i -= 2) {
        std::memcpy(out + i, kDigitPairs + 2 * (high % 100), 2);
        high /= 100;
    }
    out[0] = static_cast<char>('0' + high);
}

// Writes 0 < e <= 9999 without leading zeros; returns the count written.
inline std::size_t WriteExponentMagnitude(char* out, unsigned e) {
    char digits[4];
    std::memcpy(digits, kDigitPairs + 2 * (e / 100), 2);
    std::memcpy(digits + 2, kDigitPairs + 2 * (e % 100), 2);
    const std::size_t skip = e >= 1000 ? 0 : e >= 100 ? 1 : e >= 10 ? 2 : 3;
    std::memcpy(out, digits + skip, 4 - skip);
    return 4 - skip;
}

// The text of a decimal form into out (kResultBufferSize chars); returns its length.
inline std::size_t LayOut(char* out, bool negative, FifteenDigits form, char separator) {
    char digits[16];
    WriteFifteenDigits(digits, form.digits);
    std::size_t count = 15;  // first digit is never 0, so this stops at 1
    while (digits[count - 1] == '0') --count;

    char* p = out;
    if (negative) *p++ = '-';
    const int e = form.exponent;
    if (e > kHighestPositionalExponent || e < kLowestPositionalExponent) {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = separator;
            std::memcpy(p, digits + 1, count - 1);
            p += count - 1;
        }
        *p++ = 'E';
        int power = e - 1;
        if (power < 0) {
            *p++ = '-';
            power = -power;
        }
        p += WriteExponentMagnitude(p, static_cast<unsigned>(power));
    } else if (e <= 0) {
        *p++ = '0';
        *p++ = separator;
        std::memset(p, '0', static_cast<std::size_t>(-e));
        p += -e;
        std::memcpy(p, digits, count);
        p += count;
    } else {
        const auto whole = static_cast<std::size_t>(e);
        if (count <= whole) {
            std::memcpy(p, digits, count);
            std::memset(p + count, '0', whole - count);
            p += whole;
        } else {
            std::memcpy(p, digits, whole);
            p += whole;
            *p++ = separator;
            std::memcpy(p, digits + whole, count - whole);
            p += count - whole;
        }
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace calc::format_detail
