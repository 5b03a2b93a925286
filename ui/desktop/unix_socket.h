// The address of a Unix socket as connect() takes it, in one place for the
// desktop's sockets: the session bus, the session manager, Wayland's display.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <optional>
#include <string_view>

namespace ui {

struct UnixSocketAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// The socket `name`: a path, or with a leading '@' an abstract name; none
// where the name is empty or too long for an address.
std::optional<UnixSocketAddress> UnixSocketAddressOf(std::string_view name);

}  // namespace ui
