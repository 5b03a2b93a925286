// The core's one rounding decision: to nearest, ties to even, as the x87
// rounds under control word 037F. Every rounding of the core (the full
// arithmetic, the unbounded arithmetic, the decimal digits of a result)
// cuts its exact value to a kept part and asks this whether the kept part
// goes one unit up.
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
