// A screen reader finds the client area's scroll bars as children of the
// window, with their value and range, exactly while they are shown; and the
// rest of the window's children stay as they were.
#include <QAccessible>
#include <QAccessibleValueInterface>

#include "tests/support/window_fixture.h"

namespace {

// Looks at direct children only, in index order, and passes over a null child. The order matters,
// since the test compares the result entry by entry. The interfaces belong to Qt's accessibility
// cache, so nothing here frees them.
std::vector<QAccessibleInterface*> BarsOf(QAccessibleInterface* window) {
    std::vector<QAccessibleInterface*> bars;
    for (int i = 0; i < window->childCount(); ++i)
        if (QAccessibleInterface* child = window->child(i); child && child->role() == QAccessible::ScrollBar)
            bars.push_back(child);
    return bars;
}

TEST_F(WindowTest, ShownScrollBarsAreTheWindowsChildrenWithValueAndRange) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&Form());
    ASSERT_NE(window, nullptr);
    ResizeClientArea(400, 400);
    // Taken while no bar shows, so it counts the other children alone. The bars must come after
    // them: at 150 x 150 the count is controls + 2, with the bars at indexes controls and controls
    // + 1.
    const int controls = window->childCount();
    EXPECT_TRUE(BarsOf(window).empty());
    const struct {
        int width, height;
        std::vector<QScrollBar*> bars;
    } cases[] = {
        {150, 150, {HorizontalBar(), VerticalBar()}},
        {200, 400, {HorizontalBar()}},
        {400, 230, {VerticalBar()}},
        {400, 400, {}},
    };
    // One window goes through the cases in turn, so the last one, back at 400 x 400, also checks
    // that bars shown earlier leave the tree again.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ResizeClientArea(c.width, c.height);
        const std::vector<QAccessibleInterface*> bars = BarsOf(window);
        // Fatal, because the loop below indexes c.bars by positions in bars, and a longer list
        // would read past its end.
        ASSERT_EQ(bars.size(), c.bars.size());
        EXPECT_EQ(window->childCount(), controls + int(c.bars.size()));
        for (std::size_t i = 0; i < bars.size(); ++i) {
            QAccessibleInterface* bar = bars[i];
            EXPECT_EQ(bar->object(), c.bars[i]);
            EXPECT_EQ(bar->parent()->object(), &Form());
            EXPECT_EQ(window->indexOfChild(bar), controls + int(i));
            EXPECT_FALSE(bar->state().invisible);
            EXPECT_FALSE(bar->rect().isEmpty());
            QAccessibleValueInterface* value = bar->valueInterface();
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->minimumValue().toInt(), 0);
            EXPECT_EQ(value->maximumValue().toInt(), c.bars[i]->maximum());
            EXPECT_GT(value->maximumValue().toInt(), 0);
            // Set through the interface, then read from the widget itself. A scroll bar bounds its
            // value to its range, so 3 comes back only if the maximum is at least 3.
            value->setCurrentValue(3);
            EXPECT_EQ(c.bars[i]->value(), 3);
            EXPECT_EQ(value->currentValue().toInt(), 3);
            c.bars[i]->setValue(0);
        }
    }
}

}  // namespace
