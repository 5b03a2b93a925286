// A calculator window shown and active on the offscreen screen, shared by the
// tests that drive it with real events (app, controls, input), and a way to
// type into it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "app/Unit1.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/label.h"
#include "ui/look/system_colors.h"

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<TForm1>();
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
    void TearDown() override { form_.reset(); }

    TForm1& Form() { return *form_; }
    QScrollBar* HorizontalBar() { return form_->ClientArea()->horizontalScrollBar(); }
    QScrollBar* VerticalBar() { return form_->ClientArea()->verticalScrollBar(); }
    // Sets the client area's size and lets the scroll area follow.
    void ResizeClientArea(int width, int height) {
        form_->resize(width, height);
        Settle();
    }
    // Delivers what is posted, and what that posts in turn (the surface's
    // new size, then the scroll area's).
    static void Settle() {
        for (int round = 0; round < 3; ++round) QApplication::processEvents();
    }

    std::unique_ptr<TForm1> form_;
};

inline QRgb Rgb(ui::TColor color) { return ui::ColorToRGB(color).rgb(); }

// Types any Unicode text, one key press and release per character, as a
// keyboard layout of its script would (QTest::keyClicks knows Latin-1 only).
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}
