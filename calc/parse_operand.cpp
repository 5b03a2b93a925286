// Operand text to extended value, in one pass over the text.
//
// The value is defined by a fixed sequence of extended roundings: the digit
// value M (M * 10 rounded, then + digit rounded, per digit), then the table
// steps of ScaleByPowerOfTen for the scale n = E - F. M is exact in a uint64
// while it fits; beyond that, and for the scaling, each rounding is the
// unbounded arithmetic's as long as the result stays normal. A scaling that
// would leave the normal range is done again from the start by
// ScaleByPowerOfTen itself, which knows subnormals and overflow.
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "calc/calc.h"
#include "calc/extended_format.h"
#include "calc/parse_digit_value.h"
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
// Below this, M * 10^8 + 99999999 still fits 64 bits.
constexpr std::uint64_t kExactEightBelow = UINT64_MAX / 100'000'000;

template <std::size_t... index>
std::uint64_t LoadCharsAt(const char* in, std::index_sequence<index...>) {
    return ((std::uint64_t{static_cast<unsigned char>(in[index])} << (8 * index)) | ...);
}

// The eight characters at `in` as one word, the first in its lowest byte. On
// a little-endian host they are the word's bytes in memory, copied as they
// are; elsewhere they are read by character, which the compiler joins into
// one load of the word (byte-reversed where the host has one).
inline std::uint64_t LoadEightChars(const char* in) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word;
        std::memcpy(&word, in, sizeof word);
        return word;
    } else {
        return LoadCharsAt(in, std::make_index_sequence<8>{});
    }
}

// Whether all eight characters of `chars` are digits '0'..'9': below '0' a
// byte borrows into its top bit, above '9' adding 0x46 carries into it.
constexpr bool AllDigits(std::uint64_t chars) {
    return (((chars + 0x4646464646464646) | (chars - 0x3030303030303030)) & 0x8080808080808080) == 0;
}

// The value of eight digit characters, the first the most significant: the
// digits joined into pairs, the pairs into fours, the fours into eight.
constexpr std::uint64_t EightDigitsValue(std::uint64_t chars) {
    std::uint64_t digits = chars - 0x3030303030303030;
    digits = digits * 10 + (digits >> 8);  // pair i in byte 2i, below 100
    const std::uint64_t pairs = digits & 0x000000FF000000FF, next = (digits >> 16) & 0x000000FF000000FF;
    return (pairs * (100 + (std::uint64_t{1000000} << 32)) + next * (1 + (std::uint64_t{10000} << 32))) >> 32;
}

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

// The blocks of eight digits from p on taken into the digit value m while
// it stays exact, the same m as digit by digit; returns where they end.
[[gnu::always_inline]] inline const char* TakeEightDigitBlocks(const char* p, const char* end,
                                                               std::uint64_t& m) {
    for (; end - p >= 8 && m < kExactEightBelow; p += 8) {
        const std::uint64_t chars = LoadEightChars(p);
        if (!AllDigits(chars)) break;
        m = m * 100'000'000 + EightDigitsValue(chars);
    }
    return p;
}

// The one digit loop: the digits from s.p on, where eight or more characters
// remain first as blocks through `take_blocks(p, end)`, which returns where
// it stopped, then each digit taken into the digit value by `take(d)`, which
// returns false to stop before a digit; then this returns false with s.p on
// that digit.
template <typename Take, typename TakeBlocks>
[[gnu::always_inline]] inline bool TakeDigitRun(Scanner& s, Take& take, TakeBlocks& take_blocks) {
    const char* const end = s.text.data() + s.text.size();
    if (end - s.p >= 8) s.p = take_blocks(s.p, end);
    for (unsigned d; (d = s.Digit()) < 10; ++s.p)
        if (!take(d)) return false;
    return true;
}

// The number's digits from where `state` stands: the integer digits, then
// the separator and the fraction digits. False when `take` stopped before a
// digit, with s.p on it and `state` saying where the reading stands.
template <typename Take, typename TakeBlocks>
[[gnu::always_inline]] inline bool TakeDigits(Scanner& s, DigitState& state, Take take,
                                              TakeBlocks take_blocks) {
    if (state.fraction_start == nullptr) {
        if (!TakeDigitRun(s, take, take_blocks)) return false;
        if (!s.At(s.separator)) return true;
        state.fraction_start = ++s.p;
    }
    return TakeDigitRun(s, take, take_blocks);
}

std::int64_t FractionDigits(const Scanner& s, DigitState state) {
    return state.fraction_start != nullptr ? s.p - state.fraction_start : 0;
}

// The digits from s.p on once the digit there would take M beyond 64 bits:
// M goes on in the unbounded arithmetic, each step rounded once; a step
// that would give an infinity rejects (the text is rejected whatever
// follows). While a digit can still change M it is M * 10 rounded, then
// + digit rounded; from 2^68 on only the products remain, and the digits
// are checked eight at a time where eight remain. Returns M, `state` where
// the digits end.
//
// Inline in the road with blocks, the only one a digit string this long
// reaches: as a call of its own, with its arguments passed and the sign
// read again, calc_bench's "long" mix takes about 9 per cent longer.
[[gnu::always_inline]] inline Magnitude TakeDigitsBeyond64Bits(Scanner& s, DigitState& state) {
    const std::string_view text = s.text;
    Magnitude value = unbounded::FromInteger(state.m);
    const auto no_blocks = [](const char* p, const char*) { return p; };
    const bool ended = TakeDigits(
        s, state,
        [&value](unsigned d) {
            if (value.exponent >= parse::kDigitsRoundAwayFrom) return false;
            value = parse::PlusDigit(parse::TimesTen(value), d);
            return true;
        },
        no_blocks);
    if (!ended) {
        // The exponent only grows: a block checks it once, after its eight steps.
        TakeDigits(
            s, state,
            [&](unsigned) {
                value = parse::TimesTen(value);
                if (value.exponent > unbounded::kMaxNormalExponent) Reject(text);
                return true;
            },
            [&](const char* p, const char* end) {
                for (; end - p >= 8 && AllDigits(LoadEightChars(p)); p += 8) {
                    for (int i = 0; i < 8; ++i) value = parse::TimesTen(value);
                    if (value.exponent > unbounded::kMaxNormalExponent) Reject(text);
                }
                return p;
            });
    }
    return value;
}

// The text read on the 64-bit road, with blocks of eight digits where the
// text is long enough to hold one (kBlocks). A shorter text holds at most
// seven digits, whose value never nears 2^64.
template <bool kBlocks>
[[gnu::always_inline]] inline Extended Parse(std::string_view text, char separator) {
    Scanner s{text, text.data(), separator};

    const bool negative = s.LeadingSign();
    const char* const number_start = s.p;
    DigitState state;
    const bool exact = TakeDigits(
        s, state,
        [&m = state.m](unsigned d) {
            if (kBlocks && m >= kExactBelow) return false;
            m = m * 10 + d;
            return true;
        },
        [&m = state.m](const char* p, const char* end) {
            if constexpr (kBlocks) {
                p = TakeEightDigitBlocks(p, end, m);
            } else {
                (void)m;  // the digit-by-digit form takes no blocks
                (void)end;
            }
            return p;
        });
    Magnitude value{};
    if (!exact) [[unlikely]]
        value = TakeDigitsBeyond64Bits(s, state);
    else if (s.p == number_start)  // a digit or the separator makes a number
        Reject(text);
    const std::int64_t fraction_digits = FractionDigits(s, state);
    const std::int64_t n = s.ExponentAndEnd() - fraction_digits;

    if (exact) {
        // Zero times or over any power is zero.
        if (state.m == 0) return SignedZero(negative);
        value = unbounded::FromInteger(state.m);
    }
    if (n == 0) return unbounded::Pack(value, negative);
    // One step with the small table keeps any M below 2^64 normal, and any
    // larger one that it divides (by at most 10^31, from at least 2^64).
    if (n > -kSmallScaleLimit && n < (exact ? kSmallScaleLimit : 0))
        return unbounded::Pack(power_of_ten::ScaleBySmallPower(value, static_cast<int>(n)), negative);
    return ScaleDigitValue(value, n, negative, text);
}

// Out of line: the blocks' constants would crowd the short texts' registers.
[[gnu::noinline]] Extended ParseWithBlocks(std::string_view text, char separator) {
    return Parse<true>(text, separator);
}

}  // namespace

Extended ParseOperand(std::string_view text, char separator) {
    // An empty regional separator arrives as NUL, which never separates.
    if (separator == '\0') separator = '.';
    if (text.size() >= 8) return ParseWithBlocks(text, separator);
    return Parse<false>(text, separator);
}

Extended ParseOperand(std::string_view text) { return ParseOperand(text, DecimalSeparator()); }

}  // namespace calc
