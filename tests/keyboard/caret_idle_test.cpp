// The caret stops blinking while nobody types and starts again on input.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/caret_idle.h"

namespace {

// Counts the timer events of an edit box's blink timer.
class BlinkCounter : public QObject {
public:
    explicit BlinkCounter(QLineEdit* edit) : edit_(edit) { qApp->installEventFilter(this); }
    ~BlinkCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer &&
            (watched == edit_ || watched->parent() == edit_))
            ++count;
        return false;
    }
    int count = 0;

private:
    QLineEdit* edit_;
};

// True when the empty box shows its caret: a pixel of the text colour inside it.
bool CaretDrawn(QLineEdit& edit) {
    const QImage image = edit.grab().toImage();
    const QRgb text = edit.palette().color(QPalette::Text).rgb();
    const QRect inner = edit.rect().adjusted(2, 2, -2, -2);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (image.pixel(x, y) == text) return true;
    return false;
}

TEST(CaretIdleTest, BlinkingStopsWhenIdleWithTheCaretShownAndResumesOnInput) {
    const int flash_time = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(100);  // a blink every 50 ms
    {
        QLineEdit edit;
        edit.resize(120, 30);
        edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
        edit.setFocus();
        BlinkCounter blinks(&edit);
        ui::CaretIdle idle(nullptr, std::chrono::milliseconds(300));

        EXPECT_TRUE(QTest::qWaitFor([&] { return blinks.count >= 2; }, 250)) << "blinking";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !idle.Blinking(); }, 2000));
        blinks.count = 0;
        QTest::qWait(300);
        EXPECT_EQ(blinks.count, 0) << "no timer left running";
        EXPECT_TRUE(CaretDrawn(edit));

        QTest::keyClick(&edit, Qt::Key_Shift);
        EXPECT_TRUE(idle.Blinking());
        EXPECT_EQ(QApplication::cursorFlashTime(), 100);
        EXPECT_TRUE(QTest::qWaitFor([&] { return blinks.count >= 2; }, 250)) << "blinking again";

        // Input keeps it blinking: the idle time counts from the last input.
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(150);
            QTest::mouseClick(&edit, Qt::LeftButton);
        }
        EXPECT_TRUE(idle.Blinking());
    }
    EXPECT_EQ(QApplication::cursorFlashTime(), 100);
    QApplication::setCursorFlashTime(flash_time);
}

}  // namespace
