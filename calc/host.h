// What the core asks of the host, in one place. The arithmetic itself is
// plain integer code; these are the two conveniences it leans on, both true
// of x86-64 and arm64 with GCC and Clang.
#pragma once

#include <bit>
#include <climits>

namespace calc {

// 128-bit integers for exact products, quotients and wide sums.
#if !defined(__SIZEOF_INT128__)
#error "the calculation core needs unsigned __int128 (GCC or Clang on a 64-bit host)"
#endif
using Uint128 = unsigned __int128;
static_assert(sizeof(Uint128) * CHAR_BIT == 128);

// The result text is assembled in integer registers and stored with memcpy:
// character i of the text is byte i of a little-endian word.
static_assert(std::endian::native == std::endian::little,
              "the result text layout stores characters as little-endian words");

}  // namespace calc
