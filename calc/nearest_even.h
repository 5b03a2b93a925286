// The core's one rounding decision: to nearest, ties to even, as the x87
// rounds under control word 037F. Every binary rounding of the core (the
// full arithmetic, the unbounded arithmetic) and the decimal rounding of a
// result to 18 digits cut their exact value to a kept part and ask this
// whether the kept part goes one unit up. The one rounding that does not is
// the cut of those 18 digits to 15 (CutToFifteen, format_decimal.h): a 16th
// digit of 5 rounds up whatever follows, as the result text is defined.
#pragma once

#include <cstdint>
#include <type_traits>

namespace calc {

// Whether `kept` goes one unit up, given the part cut off and one half of a
// unit of `kept` (or any two numbers that compare as those do, such as a
// remainder and the divisor less it): up when the cut part is above one
// half, and at exactly one half only when that makes `kept` even.
template <typename Part>
constexpr bool RoundsUpToNearestEven(std::uint64_t kept, Part cut, std::type_identity_t<Part> half) {
    return cut > half || (cut == half && (kept & 1) != 0);
}

}  // namespace calc
