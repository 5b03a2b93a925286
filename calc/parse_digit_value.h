// The digit value's step beyond 64 bits: M * 10, rounded once, without a
// wide product. Once M has left 64 bits each further digit multiplies it by
// ten in the unbounded arithmetic; from M >= 2^68 on that step is all there
// is, since adding a digit below 16 moves M by less than half a unit.
#pragma once

#include <cstdint>

#include "calc/nearest_even.h"
#include "calc/unbounded_arithmetic.h"

namespace calc::parse {

// From this exponent of M on (M >= 2^68) adding a digit rounds back to M.
inline constexpr int kDigitsRoundAwayFrom = 5;

// x * 10 rounded once to 64 bits, to nearest, ties to even: the same as
// unbounded::Multiply(x, 10). x * 10 is x * 5 doubled, and 5 * significand
// has 66 bits below the significand 0xCCCCCCCCCCCCCCCD and 67 from there on,
// so two bits are cut or three, each way with no wide sum:
// 5s / 4 = s + s / 4, where 5s and s agree modulo 4, and
// 5s / 8 = 5 (s / 8) + 5 (s mod 8) / 8.
// The kept part never carries out of its top bit: it is all ones only for
// the significand 0xCCCCCCCCCCCCCCCC, whose product 2^66 - 4 cuts nothing.
constexpr unbounded::Magnitude TimesTen(unbounded::Magnitude x) {
    const std::uint64_t s = x.significand;
    if (s < 0xCCCCCCCCCCCCCCCD) {
        const std::uint64_t kept = s + (s >> 2), cut = s & 3;
        return {kept + RoundsUpToNearestEven(kept, cut, std::uint64_t{2}), x.exponent + 3};
    }
    const std::uint64_t eighths = (s & 7) * 5;
    const std::uint64_t kept = (s >> 3) * 5 + (eighths >> 3), cut = eighths & 7;
    return {kept + RoundsUpToNearestEven(kept, cut, std::uint64_t{4}), x.exponent + 4};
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
