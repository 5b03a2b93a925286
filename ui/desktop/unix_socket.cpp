/*
 * Turns a path or '@' name into a socket address with its exact length, keeping no state.
 */
#include "ui/desktop/unix_socket.h"

#include <cstddef>
#include <cstring>

namespace ui {

std::optional<UnixSocketAddress> UnixSocketAddressOf(std::string_view name) {
    UnixSocketAddress socket;
    // A name that just fills sun_path is refused too, leaving room for a path's terminating zero.
    if (name.empty() || name.size() >= sizeof socket.address.sun_path) return std::nullopt;
    socket.address.sun_family = AF_UNIX;
    std::memcpy(socket.address.sun_path, name.data(), name.size());
    // Every counted byte is part of an abstract name, so "@ab" adds exactly 3 to the offset.
    socket.length = socklen_t(offsetof(sockaddr_un, sun_path) + name.size());
    if (name[0] == '@')
        socket.address.sun_path[0] = '\0';
    else
        ++socket.length;  // the terminating zero of a path
    return socket;
}

}  // namespace ui
