// What the core asks of the host, in one place, checked here: 8-bit bytes
// (the result text is assembled as characters of 8 bits in 64-bit words),
// two's complement integers and an exact 64-bit unsigned type. Nothing else:
// no word size, no byte order, no 128-bit type (calc/wide_integer.h has its
// own), no floating-point unit.
#pragma once

#include <climits>
#include <cstdint>

namespace calc {

static_assert(CHAR_BIT == 8, "the calculation core needs 8-bit bytes");
static_assert(-1 == ~0, "the calculation core needs two's complement integers");
static_assert(sizeof(std::uint64_t) * CHAR_BIT == 64, "the calculation core needs std::uint64_t");

}  // namespace calc
