// One extended-precision operation with its faults read from the x87 status
// word (every trap stays masked).
//
// GCC does not model the x87 status flags: without help it may fold an
// operation on known operands at compile time (no flag is ever raised), move
// it past the status read, or drop it when only its flags are looked at.
// FpPin() hides a value behind an empty volatile asm that claims to change it
// in an x87 register, so the operation can only run after the stale flags are
// cleared (its operands come out of a pin placed there) and before the status
// is read (its result goes into a pin placed there); volatile asm keeps its
// order and is never removed.
//
// SIMPLECALC_FP_GUARD_OFF removes the pins. It exists only so that a test
// can show that the guard is needed; never define it in a real build.
#pragma once

#include <cstdint>

#include "calc/calc.h"
#include "calc/fpu.h"

namespace calc {

// The status flags that are failures; underflow, denormal and inexact are not.
inline constexpr std::uint16_t kFaultFlags =
    fpu::kInvalidFlag | fpu::kZeroDivideFlag | fpu::kOverflowFlag;

// Throws the exception for the fault flags in `status` (at least one is set).
[[noreturn]] void ThrowFault(std::uint16_t status);

#ifndef SIMPLECALC_FP_GUARD_OFF
inline namespace fp_guarded {
inline void FpPin(long double& x) { asm volatile("" : "+t"(x)); }
#else
// A separate namespace, so that the unguarded inline functions of such a test
// never stand in for the guarded ones at link time.
inline namespace fp_unguarded {
inline void FpPin(long double&) {}
#endif

// a op b, rounded once under the x87 setting in force. The caller has
// cleared any stale flag; the operation's own flags are left set.
inline long double ApplyPinned(Operation op, long double a, long double b) {
    FpPin(a);
    FpPin(b);
    long double r = 0;
    switch (op) {
        case Operation::Add: r = a + b; break;
        case Operation::Subtract: r = a - b; break;
        case Operation::Multiply: r = a * b; break;
        case Operation::Divide: r = a / b; break;
    }
    FpPin(r);
    return r;
}

// a op b under the arithmetic environment (64-bit precision, round to
// nearest), or EZeroDivide / EInvalidOp / EOverflow. Leaves the caller's
// control word as it was and no status flag set, on both paths.
inline long double Calculate(Operation op, long double a, long double b) {
    const fpu::ControlWordScope environment(fpu::kArithmeticEnvironment);
    fpu::ClearFlagsIfSet();
    const long double r = ApplyPinned(op, a, b);
    const std::uint16_t status = fpu::StatusWord();
    if (status & fpu::kClearableFlags) fpu::ClearFlags();
    if (status & kFaultFlags) ThrowFault(status);
    return r;
}

}  // inline namespace
}  // namespace calc
