/*
 * Turns the application's cursor flash time off after a stretch without input and on again at the
 * next. The single-shot timer ends in Stop, which saves the old time; the event filter and the
 * destructor restore it through Resume.
 */
#include "ui/input/caret_idle.h"

#include <QApplication>
#include <QEvent>

namespace ui {

CaretIdle::CaretIdle(QObject* parent, std::chrono::milliseconds delay)
    : QObject(parent), idle_timer_(new QTimer(this)) {
    idle_timer_->setSingleShot(true);
    idle_timer_->setInterval(delay);
    connect(idle_timer_, &QTimer::timeout, this, &CaretIdle::Stop);
    qApp->installEventFilter(this);
    idle_timer_->start();
}

CaretIdle::~CaretIdle() {
    qApp->removeEventFilter(this);
    // The flash time is application-wide and would otherwise stay 0 after this object is gone.
    Resume();
}

bool CaretIdle::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::WindowActivate:
            Resume();
            idle_timer_->start();  // restarts the count
            break;
        default: break;
    }
    // Events are only watched; returning true would keep them from their receivers.
    return false;
}

void CaretIdle::Stop() {
    const int flash_time = QApplication::cursorFlashTime();
    if (flash_time == 0) return;  // the caret does not blink anyway
    stopped_flash_time_ = flash_time;
    // Qt's edit boxes follow the change at once: blink timer killed, caret shown.
    QApplication::setCursorFlashTime(0);
}

void CaretIdle::Resume() {
    if (stopped_flash_time_ == 0) return;
    QApplication::setCursorFlashTime(stopped_flash_time_);
    stopped_flash_time_ = 0;
}

}  // namespace ui
