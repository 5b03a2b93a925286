/*
 * Picks Qt's platform from the environment, the command line and which display servers accept a
 * connection. CurrentDisplays does the probing, X first; ChoosePlatform only weighs the results it
 * is handed, so it needs no display itself.
 */
#include "ui/desktop/platform_choice.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "ui/desktop/unix_socket.h"

namespace ui {

namespace {

// Whether something listens on the Unix socket `path`; a leading '@' names
// an abstract socket.
bool Listens(const std::string& path) {
    const std::optional<UnixSocketAddress> to = UnixSocketAddressOf(path);
    if (!to) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // The connection is only a probe, closed at once with nothing sent; a socket file left behind
    // without a listener fails here.
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&to->address), to->length) == 0;
    close(fd);
    return connected;
}

bool Named(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::optional<std::string> ChoosePlatform(const Displays& displays, std::span<const char* const> arguments) {
    if (displays.qt_qpa_platform && !displays.qt_qpa_platform->empty()) return std::nullopt;
    // Qt reads "-platform NAME", and "--platform NAME" alike, after the program's name.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        // A null entry ends the list, as argv's does.
        if (arguments[i] == nullptr) break;
        const std::string_view argument = arguments[i];
        if (argument == "-platform" || argument == "--platform") return std::nullopt;
    }
    if (displays.x_answers) return "xcb";
    if (displays.wayland_answers) return "wayland";
    return std::nullopt;
}

bool XServerAnswers(const char* display) {
    if (!Named(display)) return false;
    const std::string name = display;
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string host = name.substr(0, colon);
    if (!host.empty() && host != "unix") return true;  // another host: let Xlib try
    // ":1.0" has its colon at 0 and its dot at 2, so one character is taken, "1". Without a dot
    // the length reaches past the end, and substr stops where the string does.
    const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::string socket = "/tmp/.X11-unix/X" + number;
    return Listens("@" + socket) || Listens(socket);
}

bool WaylandCompositorAnswers(const char* wayland_display, const char* runtime_dir) {
    // Falling back to a name for unset and empty alike keeps name[0] below a real character.
    const std::string name = Named(wayland_display) ? wayland_display : "wayland-0";
    if (name[0] == '/') return Listens(name);
    if (!Named(runtime_dir)) return false;
    return Listens(std::string(runtime_dir) + "/" + name);
}

Displays CurrentDisplays() {
    Displays displays;
    if (const char* platform = std::getenv("QT_QPA_PLATFORM")) displays.qt_qpa_platform = platform;
    displays.x_answers = XServerAnswers(std::getenv("DISPLAY"));
    // While X answers, Wayland is not tried, so a false wayland_answers can also mean that nobody
    // asked.
    if (!displays.x_answers)
        displays.wayland_answers =
            WaylandCompositorAnswers(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"));
    return displays;
}

}  // namespace ui
