// The guard that keeps the compiler from folding, moving or dropping the one
// x87 operation of the oracle across its status-flag reads. Built at -O2 and
// -O3 with the guard and without it (SIMPLECALC_FP_GUARD_OFF); the unguarded
// builds must fail. The operands are constants the optimiser can see, which
// is where it is most tempted: it folds 1/0 to infinity at compile time,
// raising no flag.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/x87/oracle/fpu.h"
#include "tests/x87/oracle/pinned.h"

namespace {

using calc::Operation;

constexpr std::uint16_t kFaultFlags = x87::kInvalidFlag | x87::kZeroDivideFlag | x87::kOverflowFlag;

// The fault flags the operation itself leaves, its result unused. Always
// inlined, so the operands stay visible constants inside the operation.
[[gnu::always_inline]] inline std::uint16_t FaultsOf(Operation op, long double a, long double b) {
    x87::ClearFlags();
    x87::ApplyPinned(op, a, b);
    const std::uint16_t flags = x87::StatusWord() & kFaultFlags;
    x87::ClearFlags();
    return flags;
}

struct Seen {
    const char* operation;
    std::uint16_t got;
    std::uint16_t want;
};

TEST(FpGuard, FaultsOfConstantOperandsAreRaised) {
    const Seen cases[] = {
        {"1 / 0", FaultsOf(Operation::Divide, 1.0L, 0.0L), x87::kZeroDivideFlag},
        {"-5 / -0", FaultsOf(Operation::Divide, -5.0L, -0.0L), x87::kZeroDivideFlag},
        {"0 / 0", FaultsOf(Operation::Divide, 0.0L, 0.0L), x87::kInvalidFlag},
        {"1e4000 * 1e4000", FaultsOf(Operation::Multiply, 1e4000L, 1e4000L), x87::kOverflowFlag},
        {"1e4000 / 1e-4000", FaultsOf(Operation::Divide, 1e4000L, 1e-4000L), x87::kOverflowFlag},
        {"1e4932 + 1e4932", FaultsOf(Operation::Add, 1e4932L, 1e4932L), x87::kOverflowFlag},
        {"1e-4000 * 1e-4000", FaultsOf(Operation::Multiply, 1e-4000L, 1e-4000L), 0},
    };
    for (const Seen& c : cases) EXPECT_EQ(c.got, c.want) << c.operation;
}

TEST(FpGuard, TheResultIsTheRoundedOperation) {
    x87::ClearFlags();
    EXPECT_EQ(x87::ApplyPinned(Operation::Add, 2.0L, 2.0L), 4.0L);
    EXPECT_EQ(x87::ApplyPinned(Operation::Divide, 1.0L, 4.0L), 0.25L);
    EXPECT_EQ(x87::StatusWord() & x87::kClearableFlags, 0);
}

}  // namespace
