// The calculator window's caret stops blinking after ten seconds without
// input and blinks again at the next key press, mouse press or wheel turn.
// Nothing here waits: the end of the idle time is delivered as the event the
// event loop would deliver, the timer event of the window's own idle count.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTimerEvent>
#include <QWheelEvent>
#include <chrono>
#include <ostream>

#include "tests/ui/input/input_fixture.h"
#include "ui/input/caret_idle.h"

namespace {

using namespace std::chrono_literals;

// Whether the edit box's caret blink timer is registered with the event loop.
bool BlinkTimerRunning(QLineEdit* edit) {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QObjectList objects = edit->findChildren<QObject*>();
    objects.append(edit);
    for (QObject* object : objects)
        if (!dispatcher->registeredTimers(object).isEmpty()) return true;
    return false;
}

// True when the empty box shows its caret: a pixel of the text colour inside it.
bool CaretDrawn(QLineEdit* edit) {
    const QImage image = edit->grab().toImage();
    const QRgb text = edit->palette().color(QPalette::Text).rgb();
    const QRect inner = edit->rect().adjusted(2, 2, -2, -2);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (image.pixel(x, y) == text) return true;
    return false;
}

// The input that ends an idle spell, delivered through the application.
struct Input {
    const char* name;
    void (*deliver)(QWidget* control);
};

void PrintTo(const Input& input, std::ostream* os) { *os << input.name; }

// clang-format off
const Input kInputs[] = {
    {"KeyPress", [](QWidget* control) { QTest::keyClick(control, Qt::Key_Shift); }},
    {"MousePress", [](QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }},
    {"WheelTurn",
     [](QWidget* control) {
         const QPointF inside(control->width() / 2.0, control->height() / 2.0);
         QWheelEvent wheel(inside, control->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(control, &wheel);
     }},
};
// clang-format on

class CaretIdleTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Start(form_->Edit1);
        flash_time = QApplication::cursorFlashTime();
        ASSERT_GT(flash_time, 0) << "the platform's caret does not blink";
        auto* idle = form_->findChild<ui::CaretIdle*>();
        ASSERT_NE(idle, nullptr) << "the window has no idle caret";
        count = idle->findChild<QTimer*>();
        ASSERT_NE(count, nullptr) << "the idle caret has no count";
    }

    // Ten seconds have passed without input.
    void IdleTimeEnds() {
        ASSERT_TRUE(count->isActive()) << "the idle time is not counted";
        QTimerEvent expiry(count->timerId());
        QCoreApplication::sendEvent(count, &expiry);
    }

    void ExpectBlinking() {
        EXPECT_EQ(QApplication::cursorFlashTime(), flash_time);
        EXPECT_TRUE(BlinkTimerRunning(form_->Edit1));
        EXPECT_TRUE(count->isActive()) << "the idle time is not counted";
    }

    int flash_time = 0;
    QTimer* count = nullptr;
};

TEST_F(CaretIdleTest, StopsAfterTenSecondsWithTheCaretShown) {
    EXPECT_EQ(count->intervalAsDuration(), 10s);
    EXPECT_TRUE(count->isSingleShot());
    ExpectBlinking();

    IdleTimeEnds();
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);
    EXPECT_FALSE(BlinkTimerRunning(form_->Edit1)) << "a blink timer still wakes the program";
    EXPECT_FALSE(count->isActive());
    EXPECT_TRUE(CaretDrawn(form_->Edit1));

    // Painting and the window's other events are no input: it stays still.
    form_->Edit1->update();
    form_->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);
    EXPECT_FALSE(count->isActive());
}

class CaretInputTest : public CaretIdleTest, public testing::WithParamInterface<Input> {};

TEST_P(CaretInputTest, InputStartsTheBlinkAndTheCountAgain) {
    IdleTimeEnds();
    ASSERT_EQ(QApplication::cursorFlashTime(), 0);
    GetParam().deliver(form_->Edit1);
    ExpectBlinking();
    EXPECT_EQ(count->intervalAsDuration(), 10s);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CaretInputTest, testing::ValuesIn(kInputs),
                         [](const testing::TestParamInfo<Input>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
