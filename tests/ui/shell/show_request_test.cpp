/*
 * Checks the mapping from show requests to window states, first over a table of request numbers,
 * then on the value LauncherShowRequest returns in the test process.
 */
#include <gtest/gtest.h>

#include "ui/shell/show_request.h"

namespace {

TEST(ShowRequestTest, OnlyMaximisedAndMinimisedStartsDiffer) {
    using ui::ShowState;
    struct Case {
        int request;
        ShowState state;
    } cases[] = {
        // clang-format off
        {ui::kShowMaximized, ShowState::Maximized}, {ui::kShowMinNoActive, ShowState::Minimized},
        {ui::kShowDefault, ShowState::AsLayout},    {0, ShowState::AsLayout},
        {1, ShowState::AsLayout},                   {2, ShowState::AsLayout},
        {6, ShowState::AsLayout},                   {-1, ShowState::AsLayout},
        // clang-format on
    };
    // EXPECT_EQ prints only the two states, so the request is streamed to tell which row failed.
    for (const Case& c : cases) EXPECT_EQ(ui::ShowStateFor(c.request), c.state) << c.request;
    EXPECT_EQ(ui::ShowStateFor(ui::LauncherShowRequest()), ShowState::AsLayout);
}

}  // namespace
