// The calculation done on the x87 itself, under control word 037F (64-bit
// significand, round to nearest, every exception masked): the reference the
// integer core has to match bit for bit, in values and in flags.
//
// Operations and the scaling are the x87 instructions; operand texts are
// read by a grammar of their own and valued by the plain x87 sequence of
// roundings; result texts come from the x87 sequence of the 18-digit
// approximation. Each call leaves the caller's control word and no flag.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/calc.h"

namespace x87 {

struct Outcome {
    calc::Extended value;
    calc::StatusFlags flags;  // the six exception flags of the status word
};

Outcome Calculate(calc::Operation op, calc::Extended a, calc::Extended b);

// The table steps, each an x87 multiplication or division.
Outcome ScaleByPowerOfTen(calc::Extended x, int n);

// The value of an operand text, or empty when it is rejected.
std::optional<calc::Extended> ParseOperand(std::string_view text, char separator);

// |v| ~ digits * 10^(exponent - 18), 10^17 <= digits < 10^18, for a normal v.
struct EighteenDigits {
    std::uint64_t digits;
    int exponent;
};
EighteenDigits ApproximateEighteenDigits(calc::Extended normal);

std::string FormatResult(calc::Extended value, char separator);

}  // namespace x87
