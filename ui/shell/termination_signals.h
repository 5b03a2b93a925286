// SIGTERM, SIGHUP and SIGINT as a Qt signal on the GUI thread: the handler
// writes the signal's number into a pipe, whose reading end wakes the event
// loop like any other input (no timer, no polling), and the loop ends the
// program in order.
//
// A GUI thread held up outside the loop (a file that never opens, a bus that
// never answers) cannot take that request, and the program must end all the
// same: a request the loop has not taken within kTerminationGrace, or a
// second one before it took the first, ends the process at once as the
// signal's default action does (killed by that signal).
//
// A signal that was ignored when the program started (nohup's SIGHUP) is
// left ignored.
#pragma once

#include <QObject>
#include <chrono>

class QSocketNotifier;

namespace ui {

// alarm() counts whole seconds.
inline constexpr std::chrono::seconds kTerminationGrace{2};

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void Received(int signal_number);

private:
    void Drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ui
