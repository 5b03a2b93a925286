// Stops the text caret's blinking while nobody uses the program.
#pragma once

#include <chrono>

#include <QObject>
#include <QTimer>

namespace ui {

// Qt blinks an edit box's caret for as long as the box has the focus, which
// wakes an idle program several times a second. After `delay` without input
// this sets the application's cursor flash time to 0 (Qt then stops its blink
// timers and leaves the caret drawn) and puts the old time back at the next
// key press, mouse press or wheel turn, or when a window is activated.
class CaretIdle : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDelay{10'000};

    explicit CaretIdle(QObject* parent = nullptr, std::chrono::milliseconds delay = kDefaultDelay);
    ~CaretIdle() override;

    bool Blinking() const { return stopped_flash_time_ == 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Stop();
    void Resume();

    QTimer* idle_timer_;          // a child: the count of idle time
    int stopped_flash_time_ = 0;  // the flash time to put back; 0 while blinking
};

}  // namespace ui
