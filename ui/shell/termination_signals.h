// SIGTERM, SIGHUP and SIGINT as a Qt signal on the GUI thread: the handler
// only writes the signal's number into a pipe, whose reading end wakes the
// event loop like any other input (no timer, no polling).
#pragma once

#include <QObject>

class QSocketNotifier;

namespace ui {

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
