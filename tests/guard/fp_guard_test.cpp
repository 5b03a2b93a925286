// The guard that keeps the compiler from folding, moving or dropping the one
// operation across the status-flag tests. Built at -O2 and -O3 with the guard
// and without it (SIMPLECALC_FP_GUARD_OFF); the unguarded builds must fail.
// The operands are constants the optimiser can see, which is where it is
// most tempted: it folds 1/0 to infinity at compile time, raising no flag.
#include <gtest/gtest.h>

#include <string>

#include "calc/arithmetic.h"
#include "calc/fpu.h"

namespace {

using calc::Operation;
namespace fpu = calc::fpu;

// The class of the failure Calculate raises, or "none". Always inlined, so the
// operands stay visible constants inside the operation.
[[gnu::always_inline]] inline std::string FaultOf(Operation op, long double a, long double b) {
    try {
        calc::Calculate(op, a, b);
    } catch (const calc::Exception& e) {
        return e.ClassName();
    }
    return "none";
}

// The flags the operation itself leaves, its result unused.
[[gnu::always_inline]] inline std::uint16_t FlagsOf(Operation op, long double a, long double b) {
    fpu::ClearFlags();
    calc::ApplyPinned(op, a, b);
    const std::uint16_t flags = fpu::StatusWord() & calc::kFaultFlags;
    fpu::ClearFlags();
    return flags;
}

struct Seen {
    const char* operation;
    std::string got;
    const char* want;
};

TEST(FpGuard, FaultsOfConstantOperandsAreRaised) {
    const Seen cases[] = {
        {"1 / 0", FaultOf(Operation::Divide, 1.0L, 0.0L), "EZeroDivide"},
        {"-5 / -0", FaultOf(Operation::Divide, -5.0L, -0.0L), "EZeroDivide"},
        {"0 / 0", FaultOf(Operation::Divide, 0.0L, 0.0L), "EInvalidOp"},
        {"1e4000 * 1e4000", FaultOf(Operation::Multiply, 1e4000L, 1e4000L), "EOverflow"},
        {"1e4000 / 1e-4000", FaultOf(Operation::Divide, 1e4000L, 1e-4000L), "EOverflow"},
        {"1e4932 + 1e4932", FaultOf(Operation::Add, 1e4932L, 1e4932L), "EOverflow"},
        {"1e-4000 * 1e-4000", FaultOf(Operation::Multiply, 1e-4000L, 1e-4000L), "none"},
    };
    for (const Seen& c : cases) EXPECT_EQ(c.got, c.want) << c.operation;
}

TEST(FpGuard, AnUnusedResultStillRaisesItsFlags) {
    EXPECT_EQ(FlagsOf(Operation::Divide, 1.0L, 0.0L), fpu::kZeroDivideFlag);
    EXPECT_EQ(FlagsOf(Operation::Divide, 0.0L, 0.0L), fpu::kInvalidFlag);
    EXPECT_EQ(FlagsOf(Operation::Multiply, 1e4000L, 1e4000L), fpu::kOverflowFlag);
}

TEST(FpGuard, TheResultIsTheRoundedOperation) {
    EXPECT_EQ(calc::Calculate(Operation::Add, 2.0L, 2.0L), 4.0L);
    EXPECT_EQ(calc::Calculate(Operation::Divide, 1.0L, 4.0L), 0.25L);
    EXPECT_EQ(fpu::StatusWord() & fpu::kClearableFlags, 0);
}

}  // namespace
