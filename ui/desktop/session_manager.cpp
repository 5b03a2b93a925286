#include "ui/desktop/session_manager.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "ui/desktop/unix_socket.h"

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;

// ICE's byte-order message: major opcode 0, minor opcode 1 (ByteOrder), the
// byte order (0 LSB first, 1 MSB first), one unused byte, a 32-bit length.
constexpr std::size_t kByteOrderMessageSize = 8;
constexpr unsigned char kIceByteOrder = 1;

// A socket address and its length, as connect() takes them.
struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family = AF_UNSPEC;
};

// The Unix socket `path`; a leading '@' names an abstract one.
std::optional<Address> UnixAddress(std::string_view path) {
    const std::optional<UnixSocketAddress> unix_socket = UnixSocketAddressOf(path);
    if (!unix_socket) return std::nullopt;
    Address address;
    std::memcpy(&address.storage, &unix_socket->address, sizeof unix_socket->address);
    address.length = unix_socket->length;
    address.family = AF_UNIX;
    return address;
}

// A numeric host (or "localhost", the loopback) and port; nothing that would
// need a look-up.
std::optional<Address> TcpAddress(std::string_view host, std::string_view port, int family) {
    std::string name(host);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (name.empty() || name == "localhost") name = family == AF_INET6 ? "::1" : "127.0.0.1";
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), std::string(port).c_str(), &hints, &found) != 0 || !found)
        return std::nullopt;
    Address address;
    std::memcpy(&address.storage, found->ai_addr, found->ai_addrlen);
    address.length = found->ai_addrlen;
    address.family = found->ai_family;
    freeaddrinfo(found);
    return address;
}

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits until `fd` is ready for `events`, at most until `deadline`.
bool Ready(int fd, short events, Clock::time_point deadline) {
    pollfd watched{fd, events, 0};
    for (;;) {
        const int ready = poll(&watched, 1, MillisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

enum class Reply {
    Refused,   // no connection: the next address is tried, as ICE does
    Answered,  // the byte-order message came
    Silent,    // connected (or still connecting) and nothing came in time
};

// Closes the socket when the question ends, however it ends.
struct Socket {
    int fd;
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

// Connects without blocking, a connection in progress waiting until
// `deadline`: nothing once connected, else the reply it amounts to.
std::optional<Reply> Connect(int fd, const Address& address, Clock::time_point deadline) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0)
        return std::nullopt;
    // A full backlog is a listener that takes no one: ICE would wait there.
    if (errno == EAGAIN) return Reply::Silent;
    if (errno != EINPROGRESS) return Reply::Refused;
    if (!Ready(fd, POLLOUT, deadline)) return Reply::Silent;
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return Reply::Refused;
    return std::nullopt;
}

Reply Ask(const Address& address, Clock::time_point deadline) {
    const Socket connection{socket(address.family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (connection.fd < 0) return Reply::Refused;
    if (const auto unconnected = Connect(connection.fd, address, deadline)) return *unconnected;

    unsigned char message[kByteOrderMessageSize];
    std::size_t got = 0;
    while (got < sizeof message && Ready(connection.fd, POLLIN, deadline)) {
        const ssize_t n = read(connection.fd, message + got, sizeof message - got);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    return got == sizeof message && message[0] == 0 && message[1] == kIceByteOrder && message[2] <= 1
               ? Reply::Answered
               : Reply::Silent;
}

// One network id, "transport/host:address", asked; an unknown transport is
// one ICE cannot connect through either.
Reply AskNetworkId(std::string_view id, Clock::time_point deadline) {
    const std::size_t slash = id.find('/');
    if (slash == std::string_view::npos) return Reply::Refused;
    const std::string_view transport = id.substr(0, slash);
    const std::string_view rest = id.substr(slash + 1);
    if (transport == "local" || transport == "unix") {
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos) return Reply::Refused;
        const std::string_view path = rest.substr(colon + 1);
        // A path is tried as an abstract socket first, as the X transport
        // library does.
        if (path.starts_with('/')) {
            const std::string abstract = "@" + std::string(path);
            if (const auto address = UnixAddress(abstract)) {
                const Reply reply = Ask(*address, deadline);
                if (reply != Reply::Refused) return reply;
            }
        }
        const auto address = UnixAddress(path);
        return address ? Ask(*address, deadline) : Reply::Refused;
    }
    if (transport == "tcp" || transport == "inet" || transport == "inet6") {
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string_view::npos) return Reply::Refused;
        const int family = transport == "inet6" ? AF_INET6 : transport == "inet" ? AF_INET : AF_UNSPEC;
        const auto address = TcpAddress(rest.substr(0, colon), rest.substr(colon + 1), family);
        return address ? Ask(*address, deadline) : Reply::Silent;
    }
    return Reply::Refused;
}

}  // namespace

bool SessionManagerAnswers(std::string_view network_ids, Clock::time_point deadline) {
    while (!network_ids.empty()) {
        const std::size_t comma = network_ids.find(',');
        const std::string_view id = network_ids.substr(0, comma);
        network_ids = comma == std::string_view::npos ? std::string_view() : network_ids.substr(comma + 1);
        switch (AskNetworkId(id, deadline)) {
            case Reply::Answered: return true;
            case Reply::Silent: return false;
            case Reply::Refused: break;
        }
    }
    return false;  // none took the connection
}

void LeaveSilentSessionManager() {
    const QByteArray network_ids = qgetenv("SESSION_MANAGER");
    if (network_ids.isEmpty()) return;
    if (!SessionManagerAnswers(network_ids.toStdString(), Clock::now() + kSessionManagerAnswerLimit))
        qunsetenv("SESSION_MANAGER");
}

}  // namespace ui
