// Operand text to extended value, in one pass over the text.
//
// The value is defined by a fixed sequence of extended roundings: the digit
// value M (M * 10 rounded, then + digit rounded, per digit), then the table
// steps of ScaleByPowerOfTen for the scale n = E - F. All of it runs in
// integers where that is provably the same: M is exact in a uint64 while it
// fits, and beyond that, and for the scaling, soft_float.h emulates each
// rounding exactly as long as the result stays normal. That road touches no
// x87 register, word or flag. A scaling step that would be subnormal or
// overflow runs on the x87 under the conversion setting, switched to only
// then and only when the caller's word differs in effect; it clears the flags
// it set before it returns.
#include <cstddef>
#include <cstdint>

#include "calc/calc.h"
#include "calc/extended.h"
#include "calc/fpu.h"
#include "calc/parse_scanner.h"
#include "calc/power_of_ten.h"
#include "calc/soft_float.h"

namespace calc {
namespace {

using parse::Reject;
using parse::Scanner;

// Below this, M * 10 + 9 still fits 64 bits.
constexpr std::uint64_t kExactBelow = UINT64_MAX / 10;

bool IsInfinite(long double x) { return (BitsOf(x).sign_exponent & kExponentMask) == kExponentMask; }

long double SignedZero(bool negative) { return FromBits(negative ? kSignBit : 0, 0); }

// The integer M as an extended value, once the conversion setting is in
// force (a 53-bit caller's setting would round it).
long double ExactToExtended(std::uint64_t m) {
    asm volatile("" : "+r"(m));  // not hoisted above the control word load
    long double x = static_cast<long double>(m);
    asm volatile("" : "+t"(x));
    return x;
}

// The scaling, sign and overflow test on the x87, under the conversion
// setting, for a finite M and a scale above kScaleUnderflow.
long double ScaleOnX87(long double m, std::int64_t n, bool negative, std::string_view text) {
    asm volatile("" : "+t"(m));  // M is in place before the scaling starts
    long double x = ScaleByPowerOfTen(m, static_cast<int>(n));
    asm volatile("" : "+t"(x));  // every rounding done before the flags are read
    fpu::ClearFlagsIfSet();
    if (IsInfinite(x)) Reject(text);
    return negative ? -x : x;
}

// An exact non-zero M with a scale of two or three table steps: emulated
// while every step stays normal; otherwise the x87 decides the subnormal
// result or the overflow.
[[gnu::noinline]] long double ScaleExact(std::uint64_t m, std::int64_t n, bool negative, std::string_view text) {
    if (n <= kScaleUnderflow) return SignedZero(negative);
    if (const auto x = soft::ScaleByPowerOfTen(soft::FromInteger(m), static_cast<int>(n)))
        return soft::ToLongDouble(*x, negative);
    fpu::ControlWordScope setting(fpu::kConversionSetting);
    return ScaleOnX87(ExactToExtended(m), n, negative, text);
}

// The rest of the text once the digit at s.p would take M beyond 64 bits:
// M goes on in the integer emulation, each step rounded as on the x87; a
// step that would give an infinity rejects at once (the text is rejected
// whatever follows).
//
// Six register arguments, so that the common road reaches it by a tail call
// and keeps no registers of its own to save.
enum RestFlags : unsigned { kNegative = 0x100, kInFraction = 0x200 };  // low byte: the separator

[[gnu::noinline]] long double ParseRestBeyond64Bits(const char* p, const char* text_data, std::size_t text_size,
                                                    std::uint64_t m, std::int64_t fraction_digits,
                                                    unsigned flags) {
    Scanner s{{text_data, text_size}, p, static_cast<char>(flags & 0xFF)};
    const bool negative = flags & kNegative, in_fraction = flags & kInFraction;
    constexpr soft::Extended kTen = soft::FromInteger(10);
    soft::Extended value = soft::FromInteger(m);
    const auto digits = [&] {
        const char* const start = s.p;
        for (unsigned d; (d = s.Digit()) < 10; ++s.p) {
            value = soft::AddSmallInteger(soft::Multiply(value, kTen), d);
            if (value.exponent > soft::kMaxNormalExponent) Reject(s.text);
        }
        return s.p - start;
    };
    if (in_fraction) {
        fraction_digits += digits();
    } else {
        digits();
        if (s.At(s.separator)) {
            ++s.p;
            fraction_digits = digits();
        }
    }
    const std::int64_t n = s.ExponentAndEnd() - fraction_digits;
    if (n <= kScaleUnderflow) return SignedZero(negative);
    if (const auto x = soft::ScaleByPowerOfTen(value, static_cast<int>(n)))
        return soft::ToLongDouble(*x, negative);
    fpu::ControlWordScope setting(fpu::kConversionSetting);
    return ScaleOnX87(soft::ToLongDouble(value, false), n, negative, s.text);
}

unsigned RestFlags(const Scanner& s, bool negative, bool in_fraction) {
    return static_cast<unsigned char>(s.separator) | (negative ? unsigned{kNegative} : 0u) |
           (in_fraction ? unsigned{kInFraction} : 0u);
}

}  // namespace

long double ParseOperand(std::string_view text) {
    // An empty regional separator arrives as NUL, which never separates.
    char separator = DecimalSeparator();
    if (separator == '\0') separator = '.';
    Scanner s{text, text.data(), separator};

    while (s.At(' ')) ++s.p;
    const bool negative = s.At('-');
    if (negative || s.At('+')) ++s.p;

    std::uint64_t m = 0;
    const char* const integer_start = s.p;
    for (unsigned d; (d = s.Digit()) < 10; ++s.p) {
        if (m >= kExactBelow) [[unlikely]]
            return ParseRestBeyond64Bits(s.p, text.data(), text.size(), m, 0, RestFlags(s, negative, false));
        m = m * 10 + d;
    }
    bool has_number = s.p != integer_start;
    std::int64_t fraction_digits = 0;
    if (s.At(separator)) {
        ++s.p;
        has_number = true;
        const char* const fraction_start = s.p;
        for (unsigned d; (d = s.Digit()) < 10; ++s.p) {
            if (m >= kExactBelow) [[unlikely]]
                return ParseRestBeyond64Bits(s.p, text.data(), text.size(), m, s.p - fraction_start,
                                             RestFlags(s, negative, true));
            m = m * 10 + d;
        }
        fraction_digits = s.p - fraction_start;
    }
    if (!has_number) Reject(text);
    const std::int64_t n = s.ExponentAndEnd() - fraction_digits;

    // Zero times or over any power is zero.
    if (m == 0) return SignedZero(negative);
    const soft::Extended exact = soft::FromInteger(m);
    if (n == 0) return soft::ToLongDouble(exact, negative);
    // One step with the small table keeps any M below 2^64 normal.
    if (n > -soft::kSmallScaleLimit && n < soft::kSmallScaleLimit)
        return soft::ToLongDouble(soft::ScaleBySmallPowerOfTen(exact, static_cast<int>(n)), negative);
    return ScaleExact(m, n, negative, text);
}

}  // namespace calc
