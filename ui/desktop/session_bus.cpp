#include "ui/desktop/session_bus.h"

#include <dbus/dbus.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QThread>
#include <QtGlobal>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;

// An address libdbus refuses at once, without a system call.
constexpr char kUnreachableAddress[] = "unreachable:";

// Where the question to the bus stands. The asking thread and the GUI thread
// share it; whichever is last lets it go.
struct BusQuestion {
    enum class State {
        Asking,      // no answer yet
        Answered,    // it answered: Qt connects on the asking thread
        Unanswered,  // it refused, or the connection failed
        Left,        // the GUI thread stopped waiting: the bus is not used
    };
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Asking;
    Clock::time_point deadline;
};

std::shared_ptr<BusQuestion> question;  // the GUI thread's share

// Whether the bus at `address` answers the "Hello" every client begins with
// within `limit`. A private connection of libdbus's own, closed again: Qt's
// connection manager is left out, since it waits 25 s for the answer and
// holds up every other connection meanwhile.
bool BusAnswers(const std::string& address, Clock::duration limit) {
    DBusError error;
    dbus_error_init(&error);
    bool answered = false;
    if (DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error)) {
        dbus_connection_set_exit_on_disconnect(connection, FALSE);
        if (DBusMessage* hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                              DBUS_INTERFACE_DBUS, "Hello")) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
            DBusMessage* reply = dbus_connection_send_with_reply_and_block(
                connection, hello, static_cast<int>(std::max<long long>(ms, 1)), &error);
            answered = reply != nullptr;
            if (reply) dbus_message_unref(reply);
            dbus_message_unref(hello);
        }
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
    dbus_error_free(&error);
    return answered;
}

// Qt keeps its first session-bus connection for the process's life, a failed
// one too: made to an address that fails at once, it keeps every later use
// from waiting for the bus. Programs started later get the real address.
void LeaveSessionBus() {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", kUnreachableAddress);
    QDBusConnection::sessionBus();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

}  // namespace

void ConnectSessionBusAside() {
    if (question) return;
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) return;
    // Qt takes the first thread that asks for its thread data as the main
    // thread: this one, before the other starts.
    QThread::currentThread();
    question = std::make_shared<BusQuestion>();
    question->deadline = Clock::now() + kSessionBusAnswerLimit;
    // Never joined: it may outlive the wait, and an exit() anywhere must not
    // find a thread object to end the process over.
    try {
        std::thread([asked = question, address = address.toStdString()] {
            const bool answered = BusAnswers(address, asked->deadline - Clock::now());
            {
                std::lock_guard lock(asked->mutex);
                if (asked->state == BusQuestion::State::Left) return;
                asked->state = answered ? BusQuestion::State::Answered : BusQuestion::State::Unanswered;
            }
            asked->changed.notify_all();
            if (answered) QDBusConnection::sessionBus();
        }).detach();
    } catch (const std::system_error&) {
        question.reset();  // no thread to spare: Qt connects when first asked, as without this
    }
}

void SettleSessionBus() {
    if (!question) return;
    std::unique_lock lock(question->mutex);
    question->changed.wait_until(lock, question->deadline,
                                 [] { return question->state != BusQuestion::State::Asking; });
    if (question->state == BusQuestion::State::Answered) return;
    question->state = BusQuestion::State::Left;
    lock.unlock();
    LeaveSessionBus();
}

}  // namespace ui
