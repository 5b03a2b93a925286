// The table of the x87's behaviours that the core's tests hold the core to,
// checked against the x87 itself.
#include <gtest/gtest.h>

#include "tests/support/extended_print.h"
#include "tests/support/x87_behaviours.h"
#include "tests/x87/oracle/oracle.h"

namespace {

TEST(X87, BehavesAsTheTableSays) {
    for (const test_support::BehaviourRow& row : test_support::kX87Behaviours) {
        const x87::Outcome outcome = x87::Calculate(row.op, row.a, row.b);
        SCOPED_TRACE(::testing::PrintToString(row.a) + " op " + std::to_string(static_cast<int>(row.op)) +
                     " " + ::testing::PrintToString(row.b));
        EXPECT_EQ(outcome.value, row.result) << row.behaviour;
        EXPECT_EQ(outcome.flags, row.flags) << row.behaviour;
    }
}

}  // namespace
