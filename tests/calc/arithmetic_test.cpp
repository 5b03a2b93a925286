// The extended arithmetic in exact bit patterns: the x87's behaviours that
// decide bits and flags, the power-of-ten scaling at the ends of the range,
// and how the flags accumulate.
#include <gtest/gtest.h>

#include "calc/calc.h"
#include "tests/support/extended_print.h"
#include "tests/support/x87_behaviours.h"

namespace {

using calc::Extended;
using calc::Operation;

TEST(Calculate, TheX87Behaviours) {
    for (const test_support::BehaviourRow& row : test_support::kX87Behaviours) {
        calc::StatusFlags flags = 0;
        const Extended result = calc::Calculate(row.op, row.a, row.b, flags);
        SCOPED_TRACE(::testing::PrintToString(row.a) + " op " + std::to_string(static_cast<int>(row.op)) +
                     " " + ::testing::PrintToString(row.b));
        EXPECT_EQ(result, row.result) << row.behaviour;
        EXPECT_EQ(flags, row.flags) << row.behaviour;
    }
}

TEST(Calculate, FlagsAccumulate) {
    calc::StatusFlags flags = calc::kUnderflowFlag;
    calc::Calculate(Operation::Divide, {0x3FFF, 0x8000000000000000}, {0x4000, 0xC000000000000000}, flags);
    EXPECT_EQ(flags, calc::kUnderflowFlag | calc::kPrecisionFlag);  // 1 / 3 is inexact
    calc::Calculate(Operation::Add, {0x3FFF, 0x8000000000000000}, {0x3FFF, 0x8000000000000000}, flags);
    EXPECT_EQ(flags, calc::kUnderflowFlag | calc::kPrecisionFlag);  // 1 + 1 adds nothing
}

struct ScaleRow {
    Extended x;
    int n;
    Extended result;
    calc::StatusFlags flags;
};

// Each table step rounds, and the steps may leave the normal range either way.
// clang-format off
constexpr ScaleRow kScaleRows[] = {
    {{0x3FFF, 0x8000000000000000}, 28, {0x405C, 0x813F3978F8940984}, 0},
    {{0x3FFF, 0x8000000000000000}, 5000, {0x7FFF, 0x8000000000000000}, calc::kOverflowFlag | calc::kPrecisionFlag},
    {{0x3FFF, 0x8000000000000000}, 5500, {0x7FFF, 0x8000000000000000}, calc::kOverflowFlag | calc::kPrecisionFlag},
    {{0x3FFF, 0x8000000000000000}, -4940, {0x0000, 0x0000000663278E62}, calc::kUnderflowFlag | calc::kPrecisionFlag},
    {{0x3FFF, 0x8000000000000000}, -4951, {0x0000, 0}, calc::kUnderflowFlag | calc::kPrecisionFlag},
    {{0x0000, 0x0000000000000001}, 4950, {0x3FFD, 0xBAA25BFB5DAEBD09}, calc::kDenormalFlag | calc::kPrecisionFlag},
    {{0x7FFF, 0x8000000000000001}, 5, {0x7FFF, 0xC000000000000001}, calc::kInvalidFlag},
    {{0x7FFF, 0x8000000000000000}, -300, {0x7FFF, 0x8000000000000000}, 0},
    // -5120 and below give +0 whatever the value.
    {{0xBFFF, 0x8000000000000000}, -5120, {0x0000, 0}, 0},
};
// clang-format on

TEST(ScaleByPowerOfTen, AtTheEndsOfTheRange) {
    for (const ScaleRow& row : kScaleRows) {
        calc::StatusFlags flags = 0;
        EXPECT_EQ(calc::ScaleByPowerOfTen(row.x, row.n, flags), row.result) << row.n;
        EXPECT_EQ(flags, row.flags) << row.n;
    }
}

#if defined(__x86_64__)
TEST(LongDouble, EveryEncodingRoundTrips) {
    for (const test_support::BehaviourRow& row : test_support::kX87Behaviours)
        for (const Extended x : {row.a, row.b, row.result})
            EXPECT_EQ(calc::FromLongDouble(calc::ToLongDouble(x)), x);
    EXPECT_EQ(calc::ToLongDouble({0x3FFF, 0xC000000000000000}), 1.5L);
    EXPECT_EQ(calc::FromLongDouble(-0.25L), (Extended{0xBFFD, 0x8000000000000000}));
}
#endif

}  // namespace
