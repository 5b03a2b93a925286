// A calculator window shown and active on the offscreen screen.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "app/Unit1.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/group_box.h"
#include "ui/label.h"
#include "ui/system_colors.h"

// Builds a new TForm1 for each test, shown and active before the body runs, and destroys it
// afterwards, so typed text, focus and fonts set on one form do not reach the next test.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<TForm1>();
        form_->show();
        form_->activateWindow();
        // Focus checks need an active window; a fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
    void TearDown() override { form_.reset(); }

    TForm1& Form() { return *form_; }
    QScrollBar* HorizontalBar() { return form_->ClientArea()->horizontalScrollBar(); }
    QScrollBar* VerticalBar() { return form_->ClientArea()->verticalScrollBar(); }
    // Sets the client area's size and lets the scroll area follow.
    void ResizeClientArea(int width, int height) {
        form_->resize(width, height);
        // Delivers the pending resize and layout events before the caller reads the scroll bars.
        QApplication::processEvents();
    }

    std::unique_ptr<TForm1> form_;
};

inline QRgb Rgb(ui::TColor color) { return ui::ColorToRGB(color).rgb(); }
