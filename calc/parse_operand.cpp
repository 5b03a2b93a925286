// Operand text to extended value, in one pass over the text.
//
// The value is defined by a fixed sequence of extended roundings: the digit
// value M (M * 10 rounded, then + digit rounded, per digit), then the table
// steps of ScaleByPowerOfTen for the scale n = E - F. M is exact in a uint64
// while it fits; beyond that, and for the scaling, each rounding is the
// unbounded arithmetic's as long as the result stays normal. A scaling that
// would leave the normal range is done again from the start by
// ScaleByPowerOfTen itself, which knows subnormals and overflow.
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

using power_of_ten::kScaleUnderflow;
using power_of_ten::kSmallScaleLimit;
using unbounded::Magnitude;

// Below this, M * 10 + 9 still fits 64 bits.
constexpr std::uint64_t kExactBelow = UINT64_MAX / 10;

// The digit value m scaled by 10^n with the text's sign, once the table steps
// leave the normal range: the full steps, and the text rejected when they
// overflow. Precondition: kScaleUnderflow < n.
[[gnu::noinline]] Extended ScaleBeyondNormal(Magnitude m, std::int64_t n, bool negative,
                                             std::string_view text) {
    StatusFlags flags = 0;
    Extended x = ScaleByPowerOfTen(unbounded::Pack(m, false), static_cast<int>(n), flags);
    if (flags & kOverflowFlag) Reject(text);
    if (negative) x.sign_exponent |= kSignBit;
    return x;
}

// A non-zero digit value M scaled by 10^n through two or three table steps.
[[gnu::noinline]] Extended ScaleDigitValue(Magnitude m, std::int64_t n, bool negative,
                                           std::string_view text) {
    if (n <= kScaleUnderflow) return SignedZero(negative);
    if (const auto x = power_of_ten::ScaleWhileNormal(m, static_cast<int>(n)))
        return unbounded::Pack(*x, negative);
    return ScaleBeyondNormal(m, n, negative, text);
}

// Where the reading of the number's digits stands between two digits: the
// digit value so far, exact, and where the fraction began. Two words, so
// that it travels in registers from the 64-bit road to the longer one.
struct DigitState {
    std::uint64_t m = 0;
    const char* fraction_start = nullptr;  // just after the separator; null before it
};

// The one digit loop: the digits from s.p on, each taken into the digit
// value by `take(d)`, which returns false to stop before a digit; then this
// returns false with s.p on that digit.
template <typename Take>
[[gnu::always_inline]] inline bool TakeDigitRun(Scanner& s, Take& take) {
    for (unsigned d; (d = s.Digit()) < 10; ++s.p)
        if (!take(d)) return false;
    return true;
}

// The number's digits from where `state` stands: the integer digits, then
// the separator and the fraction digits. False when `take` stopped before a
// digit, with s.p on it and `state` saying where the reading stands.
template <typename Take>
[[gnu::always_inline]] inline bool TakeDigits(Scanner& s, DigitState& state, Take take) {
    if (state.fraction_start == nullptr) {
        if (!TakeDigitRun(s, take)) return false;
        if (!s.At(s.separator)) return true;
        state.fraction_start = ++s.p;
    }
    return TakeDigitRun(s, take);
}

std::int64_t FractionDigits(const Scanner& s, DigitState state) {
    return state.fraction_start != nullptr ? s.p - state.fraction_start : 0;
}

// The rest of the text once the digit at p would take M beyond 64 bits:
// M goes on in the unbounded arithmetic, each step rounded once; a step
// that would give an infinity rejects at once (the text is rejected
// whatever follows).
//
// Its arguments are six words in registers, the sign read again from the
// text rather than passed: passing the scanner and the sign instead puts
// them on the stack, and calc_bench's "integers", "typical" and "long" mixes
// take about 20, 7 and 28 per cent longer.
[[gnu::noinline]] Extended ParseRestBeyond64Bits(std::string_view text, char separator, const char* p,
                                                 DigitState state) {
    Scanner s{text, text.data(), separator};
    const bool negative = s.LeadingSign();
    s.p = p;
    constexpr Magnitude kTen = unbounded::FromInteger(10);
    Magnitude value = unbounded::FromInteger(state.m);
    TakeDigits(s, state, [&](unsigned d) {
        value = unbounded::AddSmallInteger(unbounded::Multiply(value, kTen), d);
        if (value.exponent > unbounded::kMaxNormalExponent) Reject(s.text);
        return true;
    });
    const std::int64_t fraction_digits = FractionDigits(s, state);
    const std::int64_t n = s.ExponentAndEnd() - fraction_digits;
    return ScaleDigitValue(value, n, negative, s.text);
}

}  // namespace

Extended ParseOperand(std::string_view text, char separator) {
    // An empty regional separator arrives as NUL, which never separates.
    if (separator == '\0') separator = '.';
    Scanner s{text, text.data(), separator};

    const bool negative = s.LeadingSign();
    const char* const number_start = s.p;
    DigitState state;
    const bool exact = TakeDigits(s, state, [&m = state.m](unsigned d) {
        if (m >= kExactBelow) return false;
        m = m * 10 + d;
        return true;
    });
    if (!exact) [[unlikely]]
        return ParseRestBeyond64Bits(text, separator, s.p, state);
    // A digit or the separator makes a number.
    if (s.p == number_start) Reject(text);
    const std::int64_t fraction_digits = FractionDigits(s, state);
    const std::int64_t n = s.ExponentAndEnd() - fraction_digits;

    // Zero times or over any power is zero.
    const std::uint64_t m = state.m;
    if (m == 0) return SignedZero(negative);
    const Magnitude exact_value = unbounded::FromInteger(m);
    if (n == 0) return unbounded::Pack(exact_value, negative);
    // One step with the small table keeps any M below 2^64 normal.
    if (n > -kSmallScaleLimit && n < kSmallScaleLimit)
        return unbounded::Pack(power_of_ten::ScaleBySmallPower(exact_value, static_cast<int>(n)), negative);
    return ScaleDigitValue(exact_value, n, negative, text);
}

Extended ParseOperand(std::string_view text) { return ParseOperand(text, DecimalSeparator()); }

}  // namespace calc
