/*
 * Computes reference results with x87 instructions, from operations and scalings to operand and
 * result texts. Arithmetic runs inside a MaskedScope and passes through pins, so that the flags
 * read afterwards belong to it. An operand text is split by ReadOperand, built up digit by digit
 * and moved to its decimal place by Scale. A result goes the other way: it is scaled to an
 * 18-digit integer, rounded to 15 digits and laid out as text.
 */
#include "tests/x87/oracle/oracle.h"

#include <cmath>
#include <cstdint>

#include "calc/power_of_ten.h"
#include "calc/unbounded_arithmetic.h"
#include "tests/x87/oracle/fpu.h"
#include "tests/x87/oracle/pinned.h"

namespace x87 {
namespace {

using calc::Extended;
using calc::Operation;

// 64-bit significand, round to nearest, all six exceptions masked.
constexpr std::uint16_t kAllMasked = 0x037F;

// Runs a scope under kAllMasked with no flag pending; Flags() reads what the
// scope raised. The caller's word comes back and no flag stays set.
class MaskedScope {
public:
    MaskedScope() : saved_(ControlWord()) {
        LoadControlWord(kAllMasked);
        ClearFlags();
    }
    ~MaskedScope() {
        // The flags go first: under a caller's word that unmasks an exception, a flag still set
        // would trap at a later x87 instruction.
        ClearFlags();
        LoadControlWord(saved_);
    }
    MaskedScope(const MaskedScope&) = delete;
    MaskedScope& operator=(const MaskedScope&) = delete;

    // Keeps the six exception flags and drops the stack fault, condition and summary bits. It must
    // be read while the scope is alive, since the destructor clears them.
    calc::StatusFlags Flags() const { return StatusWord() & 0x3F; }

private:
    std::uint16_t saved_;
};

template <std::size_t N>
long double EntryOf(const calc::power_of_ten::Table<N>& table, unsigned i) {
    return calc::ToLongDouble(calc::unbounded::Pack(table.entry[i], false));
}

// The landed x87 scaling: one rounded step per table, small, middle, large.
long double Scale(long double x, int n) {
    using calc::power_of_ten::kLarge;
    using calc::power_of_ten::kMiddle;
    using calc::power_of_ten::kSmall;
    // Returns without even a multiplication by one, so no flag is raised. Other multiples of 32 do
    // take the small step with 10^0, which can raise the denormal flag.
    if (n == 0) return x;
    // Gives +0 with no operation and so no flag, whatever the sign or class of x.
    if (n <= calc::power_of_ten::kScaleUnderflow) return 0.0L;
    const Operation op = n > 0 ? Operation::Multiply : Operation::Divide;
    const unsigned m = n < 0 ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
    // The exponent splits into small + 32 * middle + 512 * large. For 1000 that is 8, 15 and 1: 8
    // + 480 + 512. The steps round separately, so their order affects the last bit.
    const unsigned middle = (m / 32) % 16;
    unsigned large = m / 512;
    x = ApplyPinned(op, x, EntryOf(kSmall, m % 32));
    if (middle != 0) x = ApplyPinned(op, x, EntryOf(kMiddle, middle));
    // An exponent past the end of the large table repeats its last entry until the rest is a valid
    // index.
    for (; large >= calc::power_of_ten::kLargePowerCount; large -= calc::power_of_ten::kLargePowerCount - 1)
        x = ApplyPinned(op, x, EntryOf(kLarge, calc::power_of_ten::kLargePowerCount - 1));
    if (large != 0) x = ApplyPinned(op, x, EntryOf(kLarge, large));
    return x;
}

// frndint follows the control word, so callers need a MaskedScope; ties then go to the even
// integer, 2.5 to 2.
long double RoundToInteger(long double x) {
    Pin(x);
    asm volatile("frndint" : "+t"(x));
    return x;
}

// The parts of an accepted operand text.
struct OperandParts {
    // The text's value is digits * 10^(exponent - fraction_digits): "12.50" gives "1250" with 2
    // fraction digits.
    std::string digits;  // integer digits, then fraction digits
    long fraction_digits = 0;
    long exponent = 0;
    bool negative = false;
};

// The grammar: blanks, sign, integer digits, separator and fraction digits,
// exponent letter with its sign and digits, blanks, then the end or a NUL.
std::optional<OperandParts> ReadOperand(std::string_view text, char separator) {
    if (separator == '\0') separator = '.';
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::size_t i = 0;
    const auto at = [&](char c) { return i < text.size() && text[i] == c; };
    const auto digit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    OperandParts parts;
    while (at(' ')) ++i;
    if (at('-') || at('+')) parts.negative = text[i++] == '-';
    bool number = false;
    while (digit()) parts.digits += text[i++], number = true;
    if (at(separator)) {
        ++i;
        // A separator counts as a number even without digits, so "." is accepted as zero, while
        // "-" and "e5" are rejected.
        number = true;
        while (digit()) parts.digits += text[i++], ++parts.fraction_digits;
    }
    if (!number) return std::nullopt;
    // The exponent digits may be absent: "5E" and "5E+" both read as 5.
    if (at('E') || at('e')) {
        ++i;
        bool negative_exponent = false;
        if (at('-') || at('+')) negative_exponent = text[i++] == '-';
        while (digit()) {
            parts.exponent = parts.exponent * 10 + (text[i++] - '0');
            // Tested after each digit, so the exponent cannot overflow however long the text is.
            // The limit applies to both signs, as the sign is applied later.
            if (parts.exponent >= 5000) return std::nullopt;
        }
        if (negative_exponent) parts.exponent = -parts.exponent;
    }
    while (at(' ')) ++i;
    if (i != text.size()) return std::nullopt;
    return parts;
}

// Lays out 0.fifteen * 10^e, where fifteen has 15 digits. With 125000000000000, e = 1 gives 1.25,
// e = 5 gives 12500, e = -2 gives 0.00125, e = 16 gives 1.25E15 and e = -4 gives 1.25E-5.
std::string Layout(bool negative, std::uint64_t fifteen, int e, char separator) {
    std::string s = std::to_string(fifteen);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    std::string text = negative ? "-" : "";
    if (e > 15 || e < -3) {
        text += s[0];
        if (s.size() > 1) text += separator + s.substr(1);
        text += 'E';
        text += std::to_string(e - 1);
    } else if (e <= 0) {
        text += '0';
        text += separator;
        text += std::string(static_cast<std::size_t>(-e), '0') + s;
    } else {
        const auto whole = static_cast<std::size_t>(e);
        text += s.size() >= whole ? s.substr(0, whole) : s + std::string(whole - s.size(), '0');
        if (s.size() > whole) text += separator + s.substr(whole);
    }
    return text;
}

}  // namespace

Outcome Calculate(Operation op, Extended a, Extended b) {
    const MaskedScope scope;
    const long double r = ApplyPinned(op, calc::ToLongDouble(a), calc::ToLongDouble(b));
    return {calc::FromLongDouble(r), scope.Flags()};
}

Outcome ScaleByPowerOfTen(Extended x, int n) {
    const MaskedScope scope;
    long double v = calc::ToLongDouble(x);
    Pin(v);
    long double r = Scale(v, n);
    // Scale can return without reaching ApplyPinned, so the result is pinned here before the flags
    // are read.
    Pin(r);
    return {calc::FromLongDouble(r), scope.Flags()};
}

std::optional<Extended> ParseOperand(std::string_view text, char separator) {
    const std::optional<OperandParts> parts = ReadOperand(text, separator);
    if (!parts) return std::nullopt;
    const MaskedScope scope;
    long double m = 0;
    // Exact up to 19 digits, which fit in 64 bits; beyond that both steps can round, so they must
    // stay separate.
    for (const char c : parts->digits) {
        m = ApplyPinned(Operation::Multiply, m, 10.0L);
        m = ApplyPinned(Operation::Add, m, static_cast<long double>(c - '0'));
    }
    long double x = Scale(m, static_cast<int>(parts->exponent - parts->fraction_digits));
    Pin(x);
    // Flags accumulate, so this catches an overflow in the digit loop as well as in the scaling.
    // Underflow and inexact results are accepted.
    if (scope.Flags() & calc::kOverflowFlag) return std::nullopt;
    if (parts->negative) x = -x;
    Pin(x);
    return calc::FromLongDouble(x);
}

EighteenDigits ApproximateEighteenDigits(Extended normal) {
    const MaskedScope scope;
    const int field = normal.ExponentField();
    // 19728 / 65536 is close to log10(2), so this estimates the decimal exponent from the binary
    // one. It can be one too low: 15 gives e = 1 and scales to 1.5 * 10^18, which the branch below
    // turns into 1.5 * 10^17 with e = 2.
    int e = static_cast<int>(std::floor((field - 16383) * 19728 / 65536.0)) + 1;
    long double v = calc::ToLongDouble({static_cast<std::uint16_t>(field), normal.significand});
    Pin(v);
    const long double x = RoundToInteger(Scale(v, 18 - e));
    auto digits = static_cast<std::uint64_t>(x);
    if (digits >= 1'000'000'000'000'000'000ULL) {
        digits = static_cast<std::uint64_t>(RoundToInteger(ApplyPinned(Operation::Divide, x, 10.0L)));
        ++e;
    } else if (digits < 100'000'000'000'000'000ULL) {
        digits *= 10;
        --e;
    }
    return {digits, e};
}

std::string FormatResult(Extended value, char separator) {
    const bool negative = value.Negative();
    int field = value.ExponentField();
    std::uint64_t significand = value.significand;
    constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    if (field == 0x7FFF) {
        const bool nan = (significand & kIntegerBit) && (significand & ~kIntegerBit);
        return nan ? "NAN" : negative ? "-INF" : "INF";
    }
    // Zeros and denormals both print as an unsigned 0.
    if (field == 0) return "0";
    if (!(significand & kIntegerBit)) {
        // An unnormal stands for the value it encodes.
        if (significand == 0) return "0";
        while (!(significand & kIntegerBit)) significand <<= 1, --field;
        // Shifted below the normal range, the value prints as 0 like a denormal.
        if (field < 1) return "0";
    }
    const EighteenDigits x = ApproximateEighteenDigits({static_cast<std::uint16_t>(field), significand});
    std::uint64_t fifteen = x.digits / 1000;
    int e = x.exponent;
    // The first of the three dropped digits decides, and a 5 rounds up. A carry out of
    // 999999999999999 gives a sixteenth digit, so the digits restart at 10^14 and e grows by one.
    if ((x.digits / 100) % 10 >= 5 && ++fifteen == 1'000'000'000'000'000ULL) {
        fifteen = 100'000'000'000'000ULL;
        ++e;
    }
    return Layout(negative, fifteen, e, separator);
}

}  // namespace x87
