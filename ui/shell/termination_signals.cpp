#include "ui/shell/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace ui {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
int pipe_fds[2] = {-1, -1};
// Those of kSignals that have our handler: one ignored when the program
// started (nohup's SIGHUP, SIGINT in a background job of a shell without job
// control) stays ignored, as whoever started it asked.
sigset_t handled;

// The request the loop has not taken yet (its signal's number), or 0. The
// handlers may run on any thread, at the same time.
std::atomic<int> untaken{0};
static_assert(std::atomic<int>::is_always_lock_free, "used inside signal handlers");

// Only async-signal-safe calls from here to the handlers' end.

void RestoreDefault(int signal_number) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

// The signal's default action, once the handler returns (the signal is
// blocked while a handler runs): the process ends killed by it.
void EndAsDefault(int signal_number) {
    RestoreDefault(signal_number);
    raise(signal_number);
}

extern "C" void OnTerminationSignal(int signal_number) {
    const int saved_errno = errno;
    if (untaken.exchange(signal_number) != 0) {
        EndAsDefault(signal_number);  // the first is still waiting for the loop
    } else {
        const unsigned char byte = static_cast<unsigned char>(signal_number);
        [[maybe_unused]] ssize_t n = write(pipe_fds[1], &byte, 1);
        alarm(static_cast<unsigned>(kTerminationGrace.count()));
    }
    errno = saved_errno;
}

extern "C" void OnTerminationGraceOver(int) {
    const int signal_number = untaken.load();
    if (signal_number != 0) EndAsDefault(signal_number);
}

void Handle(int signal_number, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    // One handler at a time on a thread, so a raise() in one is delivered
    // when it returns.
    sigemptyset(&action.sa_mask);
    for (int blocked : kSignals) sigaddset(&action.sa_mask, blocked);
    sigaddset(&action.sa_mask, SIGALRM);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(pipe_fds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Drain);

    untaken = 0;
    Handle(SIGALRM, OnTerminationGraceOver);
    sigemptyset(&handled);
    for (int signal_number : kSignals) {
        struct sigaction inherited = {};
        if (sigaction(signal_number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
        sigaddset(&handled, signal_number);
        Handle(signal_number, OnTerminationSignal);
    }
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) return;
    for (int signal_number : kSignals)
        if (sigismember(&handled, signal_number) == 1) RestoreDefault(signal_number);
    alarm(0);
    RestoreDefault(SIGALRM);
    delete notifier_;
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    pipe_fds[0] = pipe_fds[1] = -1;
}

void TerminationSignals::Drain() {
    unsigned char byte;
    while (read(pipe_fds[0], &byte, 1) == 1) {
    }
    // Taken: the loop ends the program in order from here. The alarm is
    // cancelled before the request is marked taken: a second signal between
    // the two then finds the first still untaken and ends the process, as a
    // second request does. The other way round, it would start an alarm of
    // its own that this alarm(0) then cancels: its request would be left
    // without a time limit.
    alarm(0);
    const int signal_number = untaken.exchange(0);
    if (signal_number != 0) emit Received(signal_number);
}

}  // namespace ui
