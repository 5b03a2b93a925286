// Starts a program on the current X display and times what a user waits for
// after a click: from the button press sent through XTEST to the first
// drawing inside the result box's rectangle.
//
//   press_probe [--presses N] [--timeout-ms N] -- program [args...]
//
// The window is the program's client window (_NET_WM_PID in the window
// manager's _NET_CLIENT_LIST). The probe types "2" into the first box and
// "4" into the second, then clicks "*" and "/" in turn, so that every click
// changes the result's text; each click waits for the window to stay
// unchanged for a moment before it. Places are the layout's, in the client
// window's coordinates. Prints a line "press_ms=<t>" for each click on "/",
// then "missed=<n>": the clicks whose result was not drawn within a second.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

struct Rect {
    int x, y, width, height;
    bool Meets(const xcb_rectangle_t& r) const {
        return r.x < x + width && x < r.x + r.width && r.y < y + height && y < r.y + r.height;
    }
};

// The layout's places, in client coordinates.
constexpr Rect kFirstBox{8, 8, 201, 32};
constexpr Rect kSecondBox{8, 48, 201, 32};
constexpr Rect kMultiply{112, 112, 41, 33};
constexpr Rect kDivide{160, 112, 41, 33};
constexpr Rect kResultBox{32, 208, 153, 32};
constexpr double kQuietMs = 40;
constexpr double kResultLimitMs = 1000;

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The values of a CARDINAL or WINDOW list property, at most 1024.
std::vector<uint32_t> Property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, name, type, 0, 1024), nullptr), &std::free);
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The managed client window of process `pid`, or XCB_NONE.
xcb_window_t ClientOf(xcb_connection_t* x, xcb_window_t root, pid_t pid) {
    const xcb_atom_t clients = Atom(x, "_NET_CLIENT_LIST"), wm_pid = Atom(x, "_NET_WM_PID");
    for (uint32_t window : Property(x, root, clients, XCB_ATOM_WINDOW)) {
        const std::vector<uint32_t> owner = Property(x, window, wm_pid, XCB_ATOM_CARDINAL);
        if (!owner.empty() && owner[0] == static_cast<uint32_t>(pid)) return window;
    }
    return XCB_NONE;
}

// The keycode that gives `keysym` without modifiers, or 0.
xcb_keycode_t KeycodeOf(xcb_connection_t* x, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(x);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    ReplyPtr<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(
            x, xcb_get_keyboard_mapping(x, setup->min_keycode, static_cast<uint8_t>(count)), nullptr),
        &std::free);
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int i = 0; i < count; ++i)
        if (syms[i * map->keysyms_per_keycode] == keysym)
            return static_cast<xcb_keycode_t>(setup->min_keycode + i);
    return 0;
}

struct Probe {
    xcb_connection_t* x;
    xcb_window_t root, window;
    uint8_t damage_event;
    Clock::time_point start;

    void Click(const Rect& r) {
        ReplyPtr<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(
                x,
                xcb_translate_coordinates(x, window, root, static_cast<int16_t>(r.x + r.width / 2),
                                          static_cast<int16_t>(r.y + r.height / 2)),
                nullptr),
            &std::free);
        if (!at) return;
        xcb_test_fake_input(x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, at->dst_x, at->dst_y, 0);
        xcb_test_fake_input(x, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(x, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(x);
    }

    void Type(xcb_keycode_t key) {
        xcb_test_fake_input(x, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(x, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(x);
    }

    // Waits at most `limit_ms` for drawing that meets `area` (any drawing
    // when it is null) and returns the time of the first, or -1; with
    // `quiet`, waits instead until nothing is drawn for kQuietMs.
    double Await(const Rect* area, bool quiet, double limit_ms) {
        const double begin = MsSince(start);
        double last = begin;
        for (;;) {
            const double now = MsSince(start);
            if (now - begin > limit_ms) return -1;
            if (quiet && now - last >= kQuietMs) return now;
            pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
            poll(&fd, 1, quiet ? static_cast<int>(last + kQuietMs - now) + 1 : 5);
            while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
                if ((event->response_type & 0x7f) == damage_event) {
                    auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                    last = MsSince(start);
                    const bool meets = area == nullptr || area->Meets(notify->area);
                    std::free(event);
                    if (!quiet && meets) return last;
                    continue;
                }
                std::free(event);
            }
            if (xcb_connection_has_error(x)) return -1;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    int presses = 200;
    double timeout_ms = 20000;
    int arg = 1;
    for (; arg < argc && std::strcmp(argv[arg], "--") != 0; ++arg) {
        if (arg + 1 < argc && std::strcmp(argv[arg], "--presses") == 0)
            presses = std::max(1, std::atoi(argv[++arg]));
        else if (arg + 1 < argc && std::strcmp(argv[arg], "--timeout-ms") == 0)
            timeout_ms = std::atof(argv[++arg]);
    }
    if (arg + 1 >= argc) {
        std::fprintf(stderr, "usage: %s [--presses N] [--timeout-ms N] -- program [args...]\n", argv[0]);
        return 2;
    }
    char** command = argv + arg + 1;

    int screen_number = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "press_probe: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screen_number; ++i) xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_query_extension_reply_t* damage_ext = xcb_get_extension_data(x, &xcb_damage_id);
    const xcb_query_extension_reply_t* test_ext = xcb_get_extension_data(x, &xcb_test_id);
    if (!damage_ext || !damage_ext->present || !test_ext || !test_ext->present) {
        std::fprintf(stderr, "press_probe: the X server lacks DAMAGE or XTEST\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const xcb_keycode_t two = KeycodeOf(x, '2'), four = KeycodeOf(x, '4');
    if (two == 0 || four == 0) {
        std::fprintf(stderr, "press_probe: the keyboard map has no 2 or 4\n");
        return 2;
    }

    Probe probe{x, root, XCB_NONE, static_cast<uint8_t>(damage_ext->first_event + XCB_DAMAGE_NOTIFY),
                Clock::now()};
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    int status = 0;
    const auto end = [&](int code) {
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        xcb_disconnect(x);
        return code;
    };

    // The window, once managed and drawn.
    while ((probe.window = ClientOf(x, root, pid)) == XCB_NONE) {
        if (MsSince(probe.start) > timeout_ms || waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "press_probe: %s showed no managed window\n", command[0]);
            return end(1);
        }
        usleep(10000);
    }
    const xcb_damage_damage_t damage = xcb_generate_id(x);
    xcb_damage_create(x, damage, probe.window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(x);
    probe.Await(nullptr, true, timeout_ms);

    // Each step drawn before the next, as a person types.
    probe.Click(kFirstBox);
    probe.Await(nullptr, true, timeout_ms);
    probe.Type(two);
    probe.Await(nullptr, true, timeout_ms);
    probe.Click(kSecondBox);
    probe.Await(nullptr, true, timeout_ms);
    probe.Type(four);
    probe.Await(nullptr, true, timeout_ms);

    std::vector<double> times;
    int missed = 0;
    for (int i = 0; i < 2 * presses && MsSince(probe.start) < timeout_ms; ++i) {
        const bool divide = i % 2 == 1;
        const double sent = MsSince(probe.start);
        probe.Click(divide ? kDivide : kMultiply);
        const double drawn = probe.Await(&kResultBox, false, kResultLimitMs);
        if (divide) {
            if (drawn < 0)
                ++missed;
            else
                times.push_back(drawn - sent);
        }
        probe.Await(nullptr, true, kResultLimitMs);
    }
    for (double t : times) std::printf("press_ms=%.3f\n", t);
    std::printf("missed=%d\n", missed);
    if (times.empty()) {
        std::fprintf(stderr, "press_probe: no click on / was drawn in the result box\n");
        return end(1);
    }
    return end(0);
}
