// One extended-precision operation on the x87, with its flags left in the
// status word.
//
// GCC does not model the x87 status flags: without help it may fold an
// operation on known operands at compile time (no flag is ever raised), move
// it past the status read, or drop it when only its flags are looked at.
// Pin() hides a value behind an empty volatile asm that claims to change it
// in an x87 register, so the operation can only run after the stale flags are
// cleared (its operands come out of a pin placed there) and before the status
// is read (its result goes into a pin placed there); volatile asm keeps its
// order and is never removed.
//
// SIMPLECALC_FP_GUARD_OFF removes the pins. It exists only so that a test
// can show that the guard is needed; never define it in a real build.
#pragma once

#include "calc/calc.h"

namespace x87 {

#ifndef SIMPLECALC_FP_GUARD_OFF
inline namespace fp_guarded {
inline void Pin(long double& x) { asm volatile("" : "+t"(x)); }
#else
// A separate namespace, so that the unguarded inline functions of such a test
// never stand in for the guarded ones at link time.
inline namespace fp_unguarded {
inline void Pin(long double&) {}
#endif

// a op b, rounded once under the x87 setting in force. The caller has
// cleared any stale flag; the operation's own flags are left set.
inline long double ApplyPinned(calc::Operation op, long double a, long double b) {
    Pin(a);
    Pin(b);
    long double r = 0;
    switch (op) {
        case calc::Operation::Add: r = a + b; break;
        case calc::Operation::Subtract: r = a - b; break;
        case calc::Operation::Multiply: r = a * b; break;
        case calc::Operation::Divide: r = a / b; break;
    }
    Pin(r);
    return r;
}

}  // inline namespace
}  // namespace x87
