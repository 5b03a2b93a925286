// A tiny X window manager, or what one leaves behind, for the window tests:
//   fake_window_manager extents LEFT RIGHT TOP BOTTOM
//       manages the screen (EWMH check window, _NET_SUPPORTED), maps windows
//       where they ask, without a frame, and answers every request for frame
//       extents, and every map, with these extents, however absurd;
//   fake_window_manager silent
//       the same, but never answers a request for frame extents;
//   fake_window_manager stale-dead
//       leaves the properties of a manager that crashed: _NET_SUPPORTED and a
//       _NET_SUPPORTING_WM_CHECK naming a window that is gone, then exits;
//   fake_window_manager stale-unnamed
//       a live client (not a manager) whose window the root's check names,
//       but which does not name itself;
//   fake_window_manager listen
//       no manager: prints "request" for each _NET_REQUEST_FRAME_EXTENTS a
//       client sends.
// Prints "ready" once the screen is set up (stale-dead: before it exits).
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

xcb_connection_t* x;
xcb_window_t root;

xcb_atom_t Atom(const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void SetWindowProperty(xcb_window_t window, xcb_atom_t property, xcb_window_t value) {
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_WINDOW, 32, 1, &value);
}

// A check window and the root's properties that name it; `names_itself`:
// the check window names itself, as a manager's does.
void Announce(bool names_itself) {
    const xcb_window_t check = xcb_generate_id(x);
    xcb_create_window(x, XCB_COPY_FROM_PARENT, check, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t wm_check = Atom("_NET_SUPPORTING_WM_CHECK");
    if (names_itself) SetWindowProperty(check, wm_check, check);
    SetWindowProperty(root, wm_check, check);
    const xcb_atom_t supported[] = {Atom("_NET_SUPPORTING_WM_CHECK"), Atom("_NET_REQUEST_FRAME_EXTENTS"),
                                    Atom("_NET_FRAME_EXTENTS")};
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, root, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 3,
                        supported);
    xcb_flush(x);
}

void Ready() {
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // all done on the server
    std::printf("ready\n");
    std::fflush(stdout);
}

void SelectOnRoot(uint32_t mask) {
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask)),
        &std::free);
    if (error) {
        std::fprintf(stderr, "fake_window_manager: another manager runs\n");
        std::exit(1);
    }
}

// Manages the screen until the connection ends; `extents` null: never tells a frame.
[[noreturn]] void Manage(const uint32_t* extents) {
    SelectOnRoot(XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    Announce(true);
    const xcb_atom_t request = Atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t frame_extents = Atom("_NET_FRAME_EXTENTS");
    auto tell = [&](xcb_window_t window) {
        if (extents)
            xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, frame_extents, XCB_ATOM_CARDINAL, 32, 4,
                                extents);
    };
    Ready();
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        switch (event->response_type & 0x7f) {
            case XCB_MAP_REQUEST: {
                const auto* map = reinterpret_cast<xcb_map_request_event_t*>(event);
                tell(map->window);
                xcb_map_window(x, map->window);
                break;
            }
            case XCB_CONFIGURE_REQUEST: {
                const auto* configure = reinterpret_cast<xcb_configure_request_event_t*>(event);
                uint32_t values[7];
                int count = 0;
                const uint16_t mask =
                    configure->value_mask & ~(XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE);
                if (mask & XCB_CONFIG_WINDOW_X) values[count++] = uint32_t(int32_t(configure->x));
                if (mask & XCB_CONFIG_WINDOW_Y) values[count++] = uint32_t(int32_t(configure->y));
                if (mask & XCB_CONFIG_WINDOW_WIDTH) values[count++] = configure->width;
                if (mask & XCB_CONFIG_WINDOW_HEIGHT) values[count++] = configure->height;
                if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH) values[count++] = configure->border_width;
                xcb_configure_window(x, configure->window, mask, values);
                break;
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == request) tell(message->window);
                break;
            }
            default: break;
        }
        std::free(event);
        xcb_flush(x);
    }
    std::exit(0);
}

[[noreturn]] void Listen() {
    SelectOnRoot(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    const xcb_atom_t request = Atom("_NET_REQUEST_FRAME_EXTENTS");
    Ready();
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
            reinterpret_cast<xcb_client_message_event_t*>(event)->type == request) {
            std::printf("request\n");
            std::fflush(stdout);
        }
        std::free(event);
    }
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "fake_window_manager: cannot open the display\n");
        return 1;
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    if (mode == "extents" && argc == 6) {
        uint32_t extents[4];
        for (int i = 0; i < 4; ++i) extents[i] = uint32_t(std::stoul(argv[2 + i]));
        Manage(extents);
    }
    if (mode == "silent") Manage(nullptr);
    if (mode == "listen") Listen();
    if (mode == "stale-dead" || mode == "stale-unnamed") {
        Announce(false);
        Ready();
        if (mode == "stale-dead") return 0;  // the check window goes with the connection
        for (;;) pause();
    }
    std::fprintf(stderr,
                 "usage: fake_window_manager extents LEFT RIGHT TOP BOTTOM | silent | stale-dead | "
                 "stale-unnamed | listen\n");
    return 2;
}
