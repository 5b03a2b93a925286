// Operand text to extended value, in one pass over the text.
//
// The value is defined by a fixed sequence of extended roundings: the digit
// value M (M * 10 rounded, then + digit rounded, per digit), then the table
// steps of ScaleByPowerOfTen for the scale n = E - F. M is exact in a uint64
// while it fits; beyond that, and for the scaling, each rounding is the
// unbounded arithmetic's as long as the result stays normal. A scaling that
// would leave the normal range is done again from the start by
// ScaleByPowerOfTen itself, which knows subnormals and overflow.
#include <cstddef>
#include <cstdint>

#include "calc/calc.h"
#include "calc/extended_format.h"
#include "calc/parse_scanner.h"
#include "calc/power_of_ten.h"
#include "calc/unbounded_arithmetic.h"

namespace calc {
namespace {

using parse::Reject;
using parse::Scanner;

using unbounded::Magnitude;

// Below this, M * 10 + 9 still fits 64 bits.
constexpr std::uint64_t kExactBelow = UINT64_MAX / 10;

// The digit value m scaled by 10^n with the text's sign, once the table steps
// leave the normal range: the full steps, and the text rejected when they
// overflow. Precondition: kScaleUnderflow < n.
[[gnu::noinline]] Extended ScaleBeyondNormal(Magnitude m, std::int64_t n, bool negative, std::string_view text) {
    StatusFlags flags = 0;
    Extended x = ScaleByPowerOfTen(unbounded::Pack(m, false), static_cast<int>(n), flags);
    if (flags & kOverflowFlag) Reject(text);
    if (negative) x.sign_exponent |= kSignBit;
    return x;
}

// A non-zero digit value M scaled by 10^n through two or three table steps.
[[gnu::noinline]] Extended ScaleDigitValue(Magnitude m, std::int64_t n, bool negative, std::string_view text) {
    if (n <= kScaleUnderflow) return SignedZero(negative);
    if (const auto x = ScaleWhileNormal(m, static_cast<int>(n))) return unbounded::Pack(*x, negative);
    return ScaleBeyondNormal(m, n, negative, text);
}

// The rest of the text once the digit at s.p would take M beyond 64 bits:
// M goes on in the unbounded arithmetic, each step rounded once; a step
// that would give an infinity rejects at once (the text is rejected
// whatever follows).
//
// Six register arguments, so that the common road reaches it by a tail call
// and keeps no registers of its own to save. The sixth carries the separator
// in its low byte and these two bits.
enum ContinuationBits : unsigned { kNegativeBit = 0x100, kInFractionBit = 0x200 };

[[gnu::noinline]] Extended ParseRestBeyond64Bits(const char* p, const char* text_data, std::size_t text_size,
                                                 std::uint64_t m, std::int64_t fraction_digits, unsigned bits) {
    Scanner s{{text_data, text_size}, p, static_cast<char>(bits & 0xFF)};
    const bool negative = bits & kNegativeBit, in_fraction = bits & kInFractionBit;
    constexpr Magnitude kTen = unbounded::FromInteger(10);
    Magnitude value = unbounded::FromInteger(m);
    const auto digits = [&] {
        const char* const start = s.p;
        for (unsigned d; (d = s.Digit()) < 10; ++s.p) {
            value = unbounded::AddSmallInteger(unbounded::Multiply(value, kTen), d);
            if (value.exponent > unbounded::kMaxNormalExponent) Reject(s.text);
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
    return ScaleDigitValue(value, n, negative, s.text);
}

unsigned ContinuationOf(const Scanner& s, bool negative, bool in_fraction) {
    return static_cast<unsigned char>(s.separator) | (negative ? unsigned{kNegativeBit} : 0u) |
           (in_fraction ? unsigned{kInFractionBit} : 0u);
}

}  // namespace

Extended ParseOperand(std::string_view text) {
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
            return ParseRestBeyond64Bits(s.p, text.data(), text.size(), m, 0, ContinuationOf(s, negative, false));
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
                                             ContinuationOf(s, negative, true));
            m = m * 10 + d;
        }
        fraction_digits = s.p - fraction_start;
    }
    if (!has_number) Reject(text);
    const std::int64_t n = s.ExponentAndEnd() - fraction_digits;

    // Zero times or over any power is zero.
    if (m == 0) return SignedZero(negative);
    const Magnitude exact = unbounded::FromInteger(m);
    if (n == 0) return unbounded::Pack(exact, negative);
    // One step with the small table keeps any M below 2^64 normal.
    if (n > -kSmallScaleLimit && n < kSmallScaleLimit)
        return unbounded::Pack(ScaleBySmallPower(exact, static_cast<int>(n)), negative);
    return ScaleDigitValue(exact, n, negative, text);
}

}  // namespace calc
