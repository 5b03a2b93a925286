// Operand text to extended value, in one pass over the text.
//
// The value is defined by a fixed sequence of extended roundings: the digit
// value M (M * 10 rounded, + digit rounded, per digit), then the table steps
// of ScaleByPowerOfTen for the scale n = E - F. Where it is provably the same,
// the work is done in integers: M stays exact in a uint64 while it fits, and
// the scaling of such an M runs in the integer emulation of soft_float.h as
// long as every step stays normal. Everything else (M beyond 2^64, subnormal
// or overflowing steps) runs on the x87 under the conversion setting, which is
// switched to only then, and only when the caller's word differs in effect.
#include <cstdint>
#include <optional>
#include <string>

#include "calc/calc.h"
#include "calc/extended.h"
#include "calc/fpu.h"
#include "calc/parse_digits.h"
#include "calc/power_of_ten.h"
#include "calc/soft_float.h"

namespace calc {
namespace {

constexpr int kExponentLimit = 5000;  // an exponent this large in magnitude rejects

[[noreturn, gnu::cold, gnu::noinline]] void Reject(std::string_view text) {
    fpu::ClearFlagsIfSet();
    constexpr std::string_view kTail = "' is not a valid floating point value";
    std::string message;
    message.reserve(text.size() + kTail.size() + 1);
    message += '\'';
    message.append(text);
    message.append(kTail);
    throw EConvertError(std::move(message));
}

bool IsInfinite(long double x) { return (BitsOf(x).sign_exponent & kExponentMask) == kExponentMask; }

long double SignedZero(bool negative) { return FromBits(negative ? kSignBit : 0, 0); }

// Steps 3 to 6 on the x87 for a digit value already in extended form. The
// conversion setting is in force.
long double ScaleOnX87(long double m, std::int64_t n, bool negative, std::string_view text) {
    asm volatile("" : "+t"(m));  // M is final before the scaling starts
    if (IsInfinite(m)) Reject(text);
    if (n <= kScaleUnderflow) {
        fpu::ClearFlagsIfSet();
        return SignedZero(negative);
    }
    long double x = ScaleByPowerOfTen(m, static_cast<int>(n));
    asm volatile("" : "+t"(x));  // every rounding done before the flags are read
    fpu::ClearFlagsIfSet();
    if (IsInfinite(x)) Reject(text);
    return negative ? -x : x;
}

}  // namespace

long double ParseOperand(std::string_view text) {
    // No flag of the caller's stays pending (the integer paths set none).
    fpu::ClearFlagsIfSet();
    // An empty regional separator arrives as NUL, which never separates.
    char separator = DecimalSeparator();
    if (separator == '\0') separator = '.';

    const char* p = text.data();
    const char* const end = p + text.size();
    const auto at = [&](char c) { return p != end && *p == c; };
    // The value of the digit at p, or 10 and more when there is none.
    const auto digit = [&]() -> unsigned {
        return p != end ? static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0' : 10;
    };

    while (at(' ')) ++p;
    const bool negative = at('-');
    if (negative || at('+')) ++p;

    std::optional<fpu::ControlWordScope> setting;  // the conversion setting, once needed
    parse::DigitValue m(setting);
    const char* const integer_start = p;
    for (unsigned d; (d = digit()) < 10; ++p) m.Append(d);
    bool has_number = p != integer_start;
    std::int64_t fraction_digits = 0;
    if (at(separator)) {
        ++p;
        has_number = true;
        const char* const fraction_start = p;
        for (unsigned d; (d = digit()) < 10; ++p) m.Append(d);
        fraction_digits = p - fraction_start;
    }
    if (!has_number) Reject(text);

    int exponent = 0;
    if (at('E') || at('e')) {
        ++p;
        const bool exponent_negative = at('-');
        if (exponent_negative || at('+')) ++p;
        for (unsigned d; (d = digit()) < 10; ++p)
            if (exponent < kExponentLimit) exponent = exponent * 10 + static_cast<int>(d);
        if (exponent >= kExponentLimit) Reject(text);
        if (exponent_negative) exponent = -exponent;
    }
    while (at(' ')) ++p;
    // The text ends here or at its first NUL.
    if (p != end && *p != '\0') Reject(text);

    const std::int64_t n = exponent - fraction_digits;
    if (m.IsRounded()) return ScaleOnX87(m.Rounded(), n, negative, text);

    const std::uint64_t exact = m.Exact();
    // Zero times or over any power is zero; so is every scale of -5120 or below.
    if (exact == 0 || n <= kScaleUnderflow) return SignedZero(negative);
    if (const auto x = soft::ScaleByPowerOfTen(soft::FromInteger(exact), static_cast<int>(n)))
        return soft::ToLongDouble(*x, negative);
    // A step leaves the normal range: the x87 decides the subnormal or the overflow.
    setting.emplace(fpu::kConversionSetting);
    return ScaleOnX87(parse::ExactToExtended(exact), n, negative, text);
}

}  // namespace calc
