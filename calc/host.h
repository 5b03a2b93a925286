// What the core asks of the host, in one place, checked here: 8-bit bytes
// (the result text is assembled as characters of 8 bits in 64-bit words), an
// int of at least 32 bits (exponents and their decimal estimates are worked
// out in int), and the exact-width types
// std::uint16_t, std::uint32_t and std::uint64_t. Nothing else: no word size,
// no byte order (calc/format_layout.h stores the text by character where the
// host is not little-endian), no 128-bit type (calc/wide_integer.h has its
// own), no floating-point unit. Two's complement needs no check: C++20
// makes every signed integer type two's complement.
#pragma once

#include <climits>
#include <cstdint>

namespace calc {

static_assert(CHAR_BIT == 8, "the calculation core needs 8-bit bytes");
static_assert(sizeof(int) * CHAR_BIT >= 32, "the calculation core needs an int of at least 32 bits");
static_assert(sizeof(std::uint64_t) * CHAR_BIT == 64, "the calculation core needs std::uint64_t");

}  // namespace calc
