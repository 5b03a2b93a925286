#include "ui/desktop/session_bus.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QThread>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "ui/desktop/unix_socket.h"

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;

// An address libdbus refuses at once, without a system call.
constexpr char kUnreachableAddress[] = "unreachable:";

// Two ways of asking. Where the address names one Unix socket (a desktop's
// bus: "unix:path=" or "unix:abstract="), on the GUI thread, without
// blocking: the connection and the first line of the authentication are sent
// in ConnectSessionBusAside, and its answer is read in SettleSessionBus; the
// round trip runs beside the rest of the start, and no thread is started
// for it. Any other address (several, TCP, a launcher) is asked by libdbus
// on a thread of its own (BusQuestion).

// The authentication's opening as every client sends it: a zero byte, then
// "AUTH" without a mechanism, which the bus answers with the mechanisms it
// offers ("REJECTED EXTERNAL ...") and nothing else.
constexpr char kAuthQuestion[] = {'\0', 'A', 'U', 'T', 'H', '\r', '\n'};
// The answer's first line is short; more is not read.
constexpr std::size_t kAnswerSizeLimit = 256;

struct SocketQuestion {
    int fd = -1;  // the connection, the question sent; -1 when it could not be asked
    Clock::time_point deadline;
};
std::optional<SocketQuestion> socket_question;

// Where the question to the bus stands when libdbus asks it. The asking
// thread and the GUI thread share it; whichever is last lets it go.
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

// The one Unix socket `address` names ("@" before an abstract name), or
// nothing where it names anything else or more than one place. Parsed by
// libdbus, which undoes the address's escapes.
std::optional<std::string> SoleUnixSocket(const char* address) {
    DBusError error;
    dbus_error_init(&error);
    DBusAddressEntry** entries = nullptr;
    int count = 0;
    std::optional<std::string> socket;
    if (dbus_parse_address(address, &entries, &count, &error)) {
        if (count == 1 && std::strcmp(dbus_address_entry_get_method(entries[0]), "unix") == 0) {
            const char* path = dbus_address_entry_get_value(entries[0], "path");
            const char* abstract = dbus_address_entry_get_value(entries[0], "abstract");
            if (path && !abstract)
                socket = path;
            else if (abstract && !path)
                socket = std::string("@") + abstract;
        }
        dbus_address_entries_free(entries);
    }
    dbus_error_free(&error);
    return socket;
}

// Where no address is named, libdbus takes the user's bus in the runtime
// folder, as a systemd session has one: $XDG_RUNTIME_DIR/bus, where that is
// a socket of the user's. Nothing where there is none (libdbus then tries
// to launch a bus, which is left to it).
std::optional<std::string> UserBusSocket() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return std::nullopt;
    std::string path = std::string(runtime) + "/bus";
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != getuid())
        return std::nullopt;
    return path;
}

// Connects to the Unix socket `name` without blocking and sends the
// question: the connection, or -1 where nothing listens there or the
// listener takes no one now (a full backlog: a bus that does not serve).
int SendQuestion(const std::string& name) {
    const std::optional<UnixSocketAddress> to = UnixSocketAddressOf(name);
    if (!to) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // A fresh connection's buffer takes the few bytes at once.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&to->address), to->length) != 0 ||
        send(fd, kAuthQuestion, sizeof kAuthQuestion, MSG_NOSIGNAL) != ssize_t(sizeof kAuthQuestion)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the bus's answer to the question, a line, comes before the
// deadline. Closes the connection.
bool AnswerComes(const SocketQuestion& asked) {
    if (asked.fd < 0) return false;
    std::string answer;
    char chunk[64];
    while (answer.find("\r\n") == std::string::npos && answer.size() < kAnswerSizeLimit) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(asked.deadline - Clock::now()).count();
        pollfd watched{asked.fd, POLLIN, 0};
        const int ready = poll(&watched, 1, int(std::max<long long>(left, 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = read(asked.fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        answer.append(chunk, std::size_t(n));
    }
    close(asked.fd);
    const std::string_view line(answer);
    return line.find("\r\n") != std::string_view::npos &&
           (line.starts_with("REJECTED") || line.starts_with("OK"));
}

// Qt connects to the bus that answered on a thread of its own, ready by the
// time the accessibility bridge asks for it while the window is built.
void ConnectQtAside() {
    try {
        std::thread([] { QDBusConnection::sessionBus(); }).detach();
    } catch (const std::system_error&) {
        // no thread to spare: Qt connects when first asked
    }
}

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
// from waiting for the bus. Programs started later get the environment as
// it was, the address or none.
void LeaveSessionBus() {
    const bool named = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", kUnreachableAddress);
    QDBusConnection::sessionBus();
    if (named)
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool asked = false;  // once per process: Qt's session bus is settled for good

}  // namespace

void ConnectSessionBusAside() {
    if (asked) return;
    asked = true;
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const auto socket = address.isEmpty() ? UserBusSocket() : SoleUnixSocket(address.constData());
    if (!socket && address.isEmpty()) return;
    // Qt takes the first thread that asks for its thread data as the main
    // thread: this one, before any other starts.
    QThread::currentThread();
    const Clock::time_point deadline = Clock::now() + kSessionBusAnswerLimit;
    if (socket) {
        socket_question = SocketQuestion{SendQuestion(*socket), deadline};
        return;
    }
    question = std::make_shared<BusQuestion>();
    question->deadline = deadline;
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
    if (socket_question) {
        const bool answered = AnswerComes(*socket_question);
        socket_question.reset();
        if (answered)
            ConnectQtAside();
        else
            LeaveSessionBus();
        return;
    }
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
