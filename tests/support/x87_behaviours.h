// The x87's behaviours that decide bits and flags, each as a few exact rows:
// operands, the result and the six flags the x87 raises under control word
// 037F. The core's tests check the core against them on every host; on
// x86-64 the same rows are checked against the x87 itself.
#pragma once

#include "calc/calc.h"

namespace test_support {

struct BehaviourRow {
    const char* behaviour;
    calc::Operation op;
    calc::Extended a, b;
    calc::Extended result;
    calc::StatusFlags flags;
};

namespace behaviour_flags {
inline constexpr calc::StatusFlags I = calc::kInvalidFlag, D = calc::kDenormalFlag, Z = calc::kZeroDivideFlag,
                                   O = calc::kOverflowFlag, U = calc::kUnderflowFlag,
                                   P = calc::kPrecisionFlag;
}  // namespace behaviour_flags

// clang-format off
inline constexpr BehaviourRow kX87Behaviours[] = {
    // Of two NaNs the one with the larger significand, quieted; a signalling
    // NaN among the operands is invalid. A quiet NaN's significand is always
    // the larger, so it wins over a signalling one.
#define ROW(behaviour, op, a_se, a_m, b_se, b_m, r_se, r_m, flags) \
    {behaviour, calc::Operation::op, {a_se, a_m}, {b_se, b_m}, {r_se, r_m}, flags}
    ROW("two NaNs: the larger significand", Add, 0x7FFF, 0xC000000000000001, 0xFFFF, 0xC000000000000002,
        0xFFFF, 0xC000000000000002, 0),
    ROW("two NaNs: the larger significand", Divide, 0xFFFF, 0xC000000000000002, 0x7FFF, 0xC000000000000001,
        0xFFFF, 0xC000000000000002, 0),
    ROW("two NaNs: the larger significand", Multiply, 0x7FFF, 0x8000000000000001, 0xFFFF, 0xC000000000000000,
        0xFFFF, 0xC000000000000000, behaviour_flags::I),
    ROW("two NaNs: the larger significand", Subtract, 0x7FFF, 0x8000000000000001, 0xFFFF, 0x8000000000000002,
        0xFFFF, 0xC000000000000002, behaviour_flags::I),
    // With equal significands the positive one; a NaN's sign is kept, even
    // as the subtrahend.
    ROW("two NaNs: equal significands", Add, 0xFFFF, 0xC000000000000000, 0x7FFF, 0xC000000000000000,
        0x7FFF, 0xC000000000000000, 0),
    ROW("two NaNs: equal significands", Multiply, 0xFFFF, 0xC000000000000003, 0xFFFF, 0xC000000000000003,
        0xFFFF, 0xC000000000000003, 0),
    ROW("two NaNs: equal significands", Subtract, 0x7FFF, 0x8000000000000001, 0xFFFF, 0x8000000000000001,
        0x7FFF, 0xC000000000000001, behaviour_flags::I),
    ROW("one NaN: itself, quieted", Divide, 0x7FFF, 0x8000000000000001, 0x3FFF, 0x8000000000000000,
        0x7FFF, 0xC000000000000001, behaviour_flags::I),
    ROW("one NaN: itself, quieted", Subtract, 0x3FFF, 0x8000000000000000, 0xFFFF, 0xC000000000000005,
        0xFFFF, 0xC000000000000005, 0),
    ROW("one NaN: no denormal flag", Add, 0x0000, 0x0000000000000005, 0xFFFF, 0xC000000000000005,
        0xFFFF, 0xC000000000000005, 0),

    // Invalid operations give the real indefinite; an unsupported encoding is
    // invalid even beside a NaN.
    ROW("the indefinite", Divide, 0x0000, 0, 0x8000, 0, 0xFFFF, 0xC000000000000000, behaviour_flags::I),
    ROW("the indefinite", Subtract, 0x7FFF, 0x8000000000000000, 0x7FFF, 0x8000000000000000,
        0xFFFF, 0xC000000000000000, behaviour_flags::I),
    ROW("the indefinite", Multiply, 0x8000, 0, 0x7FFF, 0x8000000000000000, 0xFFFF, 0xC000000000000000,
        behaviour_flags::I),
    ROW("the indefinite", Divide, 0xFFFF, 0x8000000000000000, 0x7FFF, 0x8000000000000000,
        0xFFFF, 0xC000000000000000, behaviour_flags::I),
    ROW("unsupported encodings", Add, 0x3FFF, 0x4000000000000000, 0x3FFF, 0x8000000000000000,
        0xFFFF, 0xC000000000000000, behaviour_flags::I),  // unnormal
    ROW("unsupported encodings", Multiply, 0x3FFF, 0x0000000000000000, 0x0000, 0,
        0xFFFF, 0xC000000000000000, behaviour_flags::I),  // pseudo-zero
    ROW("unsupported encodings", Subtract, 0x7FFF, 0x0000000000000000, 0x3FFF, 0x8000000000000000,
        0xFFFF, 0xC000000000000000, behaviour_flags::I),  // pseudo-infinity
    ROW("unsupported encodings", Divide, 0x7FFF, 0x4000000000000001, 0x7FFF, 0xC000000000000005,
        0xFFFF, 0xC000000000000000, behaviour_flags::I),  // pseudo-NaN beside a NaN

    // Exact zero results are +0 under rounding to nearest, but for -0 + -0;
    // products and quotients take the sign of the signs.
    ROW("signs of zero results", Subtract, 0x3FFF, 0x8000000000000000, 0x3FFF, 0x8000000000000000,
        0x0000, 0, 0),
    ROW("signs of zero results", Add, 0xBFFF, 0x8000000000000000, 0x3FFF, 0x8000000000000000, 0x0000, 0, 0),
    ROW("signs of zero results", Add, 0x8000, 0, 0x8000, 0, 0x8000, 0, 0),
    ROW("signs of zero results", Subtract, 0x8000, 0, 0x0000, 0, 0x8000, 0, 0),
    ROW("signs of zero results", Subtract, 0x8000, 0, 0x8000, 0, 0x0000, 0, 0),
    ROW("signs of zero results", Divide, 0x0000, 0, 0xC001, 0xA000000000000000, 0x8000, 0, 0),
    ROW("signs of zero results", Multiply, 0x9000, 0x8000000000000000, 0x1000, 0x8000000000000000,
        0x8000, 0, behaviour_flags::U | behaviour_flags::P),

    // Tininess is judged after rounding: the exact product 2^-16382 (1 - 2^-64)
    // has 64 bits, stays below the smallest normal and underflows, while
    // 2^-16382 (1 - 2^-126) rounds to it and only loses precision. Both
    // results are the smallest normal, through the denormalised rounding.
    ROW("tininess after rounding", Multiply, 0x3FFE, 0xFFFFFFFFFFFFFFFF, 0x0001, 0x8000000000000000,
        0x0001, 0x8000000000000000, behaviour_flags::U | behaviour_flags::P),
    ROW("tininess after rounding", Multiply, 0x0001, 0xFFFFFFFFFFFFFFFE, 0x3FFE, 0x8000000000000001,
        0x0001, 0x8000000000000000, behaviour_flags::P),
    // An exact subnormal result raises nothing; an inexact one underflows.
    ROW("tininess after rounding", Multiply, 0x0001, 0x8000000000000000, 0x3FFE, 0x8000000000000000,
        0x0000, 0x4000000000000000, 0),
    ROW("tininess after rounding", Multiply, 0x0001, 0x8000000000000001, 0x3FFE, 0x8000000000000000,
        0x0000, 0x4000000000000000, behaviour_flags::U | behaviour_flags::P),
    ROW("tininess after rounding", Divide, 0x0001, 0x8000000000000000, 0x3FFF, 0x8000000000000001,
        0x0000, 0x7FFFFFFFFFFFFFFF, behaviour_flags::U | behaviour_flags::P),

    // A pseudo-denormal is read as the value it encodes, with the denormal
    // flag; results are never pseudo-denormals.
    ROW("pseudo-denormal operands", Multiply, 0x0000, 0x8000000000000005, 0x3FFF, 0x8000000000000000,
        0x0001, 0x8000000000000005, behaviour_flags::D),
    ROW("pseudo-denormal operands", Add, 0x0000, 0x8000000000000000, 0x0000, 0x8000000000000000,
        0x0002, 0x8000000000000000, behaviour_flags::D),
    ROW("pseudo-denormal operands", Subtract, 0x0000, 0x8000000000000005, 0x3FFF, 0x8000000000000000,
        0xBFFF, 0x8000000000000000, behaviour_flags::D | behaviour_flags::P),
    // A division by zero comes before the denormal flag.
    ROW("denormal operands", Divide, 0x0000, 0x0000000000000005, 0x0000, 0, 0x7FFF, 0x8000000000000000,
        behaviour_flags::Z),
    ROW("denormal operands", Multiply, 0x7FFF, 0x8000000000000000, 0x8000, 0x0000000000000005,
        0xFFFF, 0x8000000000000000, behaviour_flags::D),

    // Overflow gives an infinity with the overflow and precision flags; half
    // a unit above the largest finite value is a tie that rounds up (its
    // significand is odd), just below half a unit rounds back.
    ROW("overflow and its flags", Multiply, 0x7FFE, 0xFFFFFFFFFFFFFFFF, 0x4000, 0x8000000000000000,
        0x7FFF, 0x8000000000000000, behaviour_flags::O | behaviour_flags::P),
    ROW("overflow and its flags", Add, 0x7FFE, 0xFFFFFFFFFFFFFFFF, 0x7FBE, 0x8000000000000000,
        0x7FFF, 0x8000000000000000, behaviour_flags::O | behaviour_flags::P),
    ROW("overflow and its flags", Subtract, 0xFFFE, 0xFFFFFFFFFFFFFFFF, 0x7FBE, 0x8000000000000000,
        0xFFFF, 0x8000000000000000, behaviour_flags::O | behaviour_flags::P),
    ROW("overflow and its flags", Add, 0x7FFE, 0xFFFFFFFFFFFFFFFF, 0x7FBD, 0xFFFFFFFFFFFFFFFF,
        0x7FFE, 0xFFFFFFFFFFFFFFFF, behaviour_flags::P),
    // Infinities are exact: no flag, even divided by zero.
    ROW("overflow and its flags", Divide, 0x7FFF, 0x8000000000000000, 0x8000, 0, 0xFFFF, 0x8000000000000000, 0),
    ROW("overflow and its flags", Divide, 0x4001, 0xA000000000000000, 0x8000, 0, 0xFFFF, 0x8000000000000000,
        behaviour_flags::Z),
#undef ROW
};
// clang-format on

}  // namespace test_support
