// The digit value's steps beyond 64 bits, each rounded once as the
// unbounded arithmetic rounds it, in fewer instructions: M * 10 without a
// wide product, then + digit with a short carry. From M >= 2^68 on the
// product is all there is, since adding a digit below 16 moves M by less
// than half a unit.
#pragma once

#include <cstdint>

#include "calc/nearest_even.h"
#include "calc/unbounded_arithmetic.h"

namespace calc::parse {

// From this exponent of M on (M >= 2^68) adding a digit rounds back to M.
inline constexpr int kDigitsRoundAwayFrom = 5;

namespace detail {

// floor(5s / 4) and floor(5s / 8) for s below 0xCCCCCCCCCCCCCCCD and from
// there on, without a wide sum: s + s / 4, and 5 (s / 8) + 5 (s mod 8) / 8.
constexpr std::uint64_t QuarterOfFive(std::uint64_t s) { return s + (s >> 2); }
constexpr std::uint64_t EighthOfFive(std::uint64_t s) { return (s >> 3) * 5 + ((s & 7) * 5 >> 3); }

// Bit i: whether 5s / 4 (kQuarter) or 5s / 8 goes one unit up for a
// significand s whose low six bits are i. The decision reads the cut bits
// and the lowest bit of the kept part alone, and the low four bits of s fix
// both (a sum's lowest bit takes no carry), so it is made once here for each
// of them and read as one bit: off the chain of steps, which comparing the
// kept part would lengthen by three instructions a digit.
template <bool kQuarter>
constexpr std::uint64_t RoundsUpByLowBits() {
    std::uint64_t bits = 0;
    for (std::uint64_t low = 0; low < 64; ++low) {
        const std::uint64_t kept = kQuarter ? QuarterOfFive(low) : EighthOfFive(low);
        const std::uint64_t cut = kQuarter ? low & 3 : (low & 7) * 5 & 7;
        if (RoundsUpToNearestEven(kept, cut, std::uint64_t{kQuarter ? 2U : 4U}))
            bits |= std::uint64_t{1} << low;
    }
    return bits;
}
inline constexpr std::uint64_t kQuarterRoundsUp = RoundsUpByLowBits<true>();
inline constexpr std::uint64_t kEighthRoundsUp = RoundsUpByLowBits<false>();

}  // namespace detail

// x * 10 rounded once to 64 bits, to nearest, ties to even: the same as
// unbounded::Multiply(x, 10). x * 10 is x * 5 doubled, and 5 * significand
// has 66 bits below the significand 0xCCCCCCCCCCCCCCCD and 67 from there on,
// so two bits are cut or three, the kept part QuarterOfFive or EighthOfFive.
// It never carries out of its top bit: it is all ones only for the
// significand 0xCCCCCCCCCCCCCCCC, whose product 2^66 - 4 cuts nothing.
constexpr unbounded::Magnitude TimesTen(unbounded::Magnitude x) {
    const std::uint64_t s = x.significand;
    if (s < 0xCCCCCCCCCCCCCCCD)
        return {detail::QuarterOfFive(s) + ((detail::kQuarterRoundsUp >> (s & 63)) & 1), x.exponent + 3};
    return {detail::EighthOfFive(s) + ((detail::kEighthRoundsUp >> (s & 63)) & 1), x.exponent + 4};
}

// x + d rounded once to 64 bits, to nearest, ties to even: the same as
// unbounded::AddSmallInteger(x, d), for x >= 2^63 (exponent e >= 0) and a
// digit d below 16, with the carry out of the top bit as short as the rest:
// that carry comes of the product by ten that lands just below 2^(64 + e),
// as 18446744073709551617 does. d / 2^e joins the kept part and d mod 2^e
// is cut.
constexpr unbounded::Magnitude PlusDigit(unbounded::Magnitude x, unsigned d) {
    const int e = x.exponent;
    if (e >= kDigitsRoundAwayFrom) return x;
    const std::uint64_t kept = x.significand + (d >> e);
    const unsigned cut = d & ((1U << e) - 1);
    if (kept < x.significand) [[unlikely]] {
        // The sum is 2^(64 + e) + r, r = kept * 2^e + cut below 2^(e + 4)
        // with kept past the carry: one more bit is cut.
        const auto r = static_cast<unsigned>(kept << e) | cut;
        const std::uint64_t top = (std::uint64_t{1} << 63) | (r >> (e + 1));
        const unsigned rest = r & ((2U << e) - 1);
        return {top + RoundsUpToNearestEven(top, rest, 1U << e), e + 1};
    }
    if (e == 0 || !RoundsUpToNearestEven(kept, cut, 1U << (e - 1))) return {kept, e};
    if (kept == UINT64_MAX) [[unlikely]]  // all ones, rounded up
        return {std::uint64_t{1} << 63, e + 1};
    return {kept + 1, e};
}

}  // namespace calc::parse
