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

}  // namespace calc::parse
