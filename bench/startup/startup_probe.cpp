// Starts a program on the current X display and reports when its window has
// been painted and how much memory the program holds then.
//
//   startup_probe [--quiet-ms N] [--timeout-ms N] [--screenshot FILE.png]
//                 [--with-frame] -- program [args...]
//
// Prints one line: "painted_ms=<t> first_damage_ms=<t> rss_kib=<n>
// mapped=<w>x<h> resizes=<n> exposes=<n> damages=<n> late=<0|1>", times from
// the fork. Painting is seen through the DAMAGE extension on every top-level
// window the program creates (damage on a window includes its child windows):
// "painted" is the last damage before the window stays unchanged for the
// quiet time, so it covers the whole first frame, however many requests the
// program draws it with. The window manager's own windows (its frames) are
// told apart by their resource-id base and ignored.
//
// Of the program's largest window it also counts what a person would see as
// a jump: "mapped" is its size when first mapped, "resizes" the changes of
// size after that, "exposes" the expose batches it was sent and "damages" the
// drawing reports, all up to the painted time.
//
// A window can be mapped and drawn before the probe has taken it up, on a
// busy machine with a fast program. The probe then asks for one more expose,
// times the repaint instead and says "late=1": such a time is too late, and a
// benchmark leaves it out.
// With --screenshot the program's largest window is saved as a PNG once painted;
// with --with-frame too, as the window manager has framed it (title bar and
// edges: the ancestor of the window that is a child of the root).
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "png_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The resource-id base of the client that made the window manager's check
// window, or 0 when no manager runs.
uint32_t WindowManagerBase(xcb_connection_t* x, xcb_window_t root, uint32_t id_mask) {
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, sizeof name - 1, name), nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return 0;
    ReplyPtr<xcb_get_property_reply_t> property(
        xcb_get_property_reply(x, xcb_get_property(x, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    if (!property || xcb_get_property_value_length(property.get()) < 4) return 0;
    const auto check = *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
    return check & ~id_mask;
}

// The window `window` lies in that is a child of the root: the window
// manager's frame of a top-level window, or the window itself.
xcb_window_t TopLevelOf(xcb_connection_t* x, xcb_window_t window) {
    for (;;) {
        ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr),
                                              &std::free);
        if (!tree || tree->parent == tree->root || tree->parent == XCB_NONE) return window;
        window = tree->parent;
    }
}

// Saves the contents of the largest viewable window among `windows`, with
// its frame when `with_frame`.
bool SaveLargestWindow(xcb_connection_t* x, const std::vector<xcb_window_t>& windows, bool with_frame,
                       const char* path) {
    xcb_window_t best = XCB_NONE;
    uint32_t best_area = 0;
    uint16_t width = 0, height = 0;
    for (xcb_window_t window : windows) {
        ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr), &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        ReplyPtr<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr), &std::free);
        if (!geometry || geometry->depth < 24) continue;
        const uint32_t area = uint32_t{geometry->width} * geometry->height;
        if (area > best_area) {
            best = window, best_area = area;
            width = geometry->width, height = geometry->height;
        }
    }
    if (best == XCB_NONE) return false;
    if (with_frame) {
        best = TopLevelOf(x, best);
        ReplyPtr<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(x, xcb_get_geometry(x, best), nullptr), &std::free);
        if (!geometry || geometry->depth < 24) return false;
        width = geometry->width, height = geometry->height;
        best_area = uint32_t{width} * height;
    }
    ReplyPtr<xcb_get_image_reply_t> image(
        xcb_get_image_reply(x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, best, 0, 0, width, height, ~0u),
                            nullptr),
        &std::free);
    // 24-bit depth comes as 32-bit pixels 0x00RRGGBB in the server's byte
    // order, which need not be this program's.
    if (!image || xcb_get_image_data_length(image.get()) < int(4 * best_area)) return false;
    const bool msb_first = xcb_get_setup(x)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    const int red = msb_first ? 1 : 2, green = msb_first ? 2 : 1, blue = msb_first ? 3 : 0;
    const uint8_t* pixels = xcb_get_image_data(image.get());
    std::vector<uint8_t> rgb(std::size_t{3} * best_area);
    for (uint32_t i = 0; i < best_area; ++i) {
        rgb[3 * i] = pixels[4 * i + red];
        rgb[3 * i + 1] = pixels[4 * i + green];
        rgb[3 * i + 2] = pixels[4 * i + blue];
    }
    return WritePng(path, width, height, rgb);
}

// Sends expose events for the whole of `window` and of every window inside
// it (a toolkit with a window per widget draws each on its own expose).
void AskForRepaint(xcb_connection_t* x, xcb_window_t window) {
    xcb_clear_area(x, 1, window, 0, 0, 0, 0);
    ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr),
                                          &std::free);
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) AskForRepaint(x, children[i]);
}

}  // namespace

int main(int argc, char** argv) {
    double quiet_ms = 300, timeout_ms = 10000;
    const char* screenshot = nullptr;
    bool with_frame = false;
    int arg = 1;
    for (; arg < argc && std::strcmp(argv[arg], "--") != 0; ++arg) {
        if (arg + 1 < argc && std::strcmp(argv[arg], "--quiet-ms") == 0)
            quiet_ms = std::atof(argv[++arg]);
        else if (arg + 1 < argc && std::strcmp(argv[arg], "--timeout-ms") == 0)
            timeout_ms = std::atof(argv[++arg]);
        else if (arg + 1 < argc && std::strcmp(argv[arg], "--screenshot") == 0)
            screenshot = argv[++arg];
        else if (std::strcmp(argv[arg], "--with-frame") == 0)
            with_frame = true;
    }
    if (arg + 1 >= argc) {
        std::fprintf(
            stderr,
            "usage: %s [--quiet-ms N] [--timeout-ms N] [--screenshot FILE] [--with-frame] -- program "
            "[args...]\n",
            argv[0]);
        return 2;
    }
    char** command = argv + arg + 1;

    int screen_number = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    const xcb_setup_t* setup = xcb_get_setup(x);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screen_number; ++i) xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    const xcb_query_extension_reply_t* damage_ext = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage_ext || !damage_ext->present) {
        std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const uint32_t id_mask = setup->resource_id_mask;
    const uint32_t own_base = setup->resource_id_base & ~id_mask;
    const uint32_t wm_base = WindowManagerBase(x, root, id_mask);

    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(x);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }

    // What is seen of each window the program makes on the root.
    struct Watched {
        xcb_window_t window;
        uint16_t width = 0, height = 0;  // current size
        uint16_t mapped_width = 0, mapped_height = 0;
        bool mapped = false;
        int resizes = 0, exposes = 0, damages = 0;
    };
    std::vector<Watched> watched;
    auto find = [&](xcb_window_t window) -> Watched* {
        for (Watched& w : watched)
            if (w.window == window) return &w;
        return nullptr;
    };
    const uint32_t window_events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;

    double first_damage = -1, last_damage = -1;
    long rss_kib = -1;
    bool exited = false, screenshot_failed = false, late = false;
    for (;;) {
        const double now = MsSince(start);
        if (now > timeout_ms) break;
        if (last_damage >= 0 && now - last_damage >= quiet_ms) {
            rss_kib = ResidentKib(pid);
            std::vector<xcb_window_t> windows;
            for (const Watched& w : watched) windows.push_back(w.window);
            if (screenshot != nullptr && !SaveLargestWindow(x, windows, with_frame, screenshot)) {
                std::fprintf(stderr, "startup_probe: cannot save %s\n", screenshot);
                screenshot_failed = true;
            }
            break;
        }
        const double wait = last_damage >= 0 ? last_damage + quiet_ms - now : timeout_ms - now;
        pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(wait) + 1);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                const uint32_t base = created->window & ~id_mask;
                if (created->parent == root && base != wm_base && base != own_base) {
                    const xcb_window_t window = created->window;
                    const xcb_damage_damage_t damage = xcb_generate_id(x);
                    xcb_damage_create(x, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_change_window_attributes(x, window, XCB_CW_EVENT_MASK, &window_events);
                    Watched w{window};
                    w.width = created->width, w.height = created->height;
                    // Answered after the requests above: a window not yet
                    // viewable cannot have been drawn unseen.
                    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
                        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr),
                        &std::free);
                    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                        late = true;
                        w.mapped = true;
                        w.mapped_width = w.width, w.mapped_height = w.height;
                        AskForRepaint(x, window);
                    }
                    watched.push_back(w);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                Watched* w = find(map->window);
                if (w && map->event == map->window && !w->mapped) {
                    w->mapped = true;
                    w->mapped_width = w->width, w->mapped_height = w->height;
                }
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                Watched* w = find(configure->window);
                if (w && configure->event == configure->window &&
                    (configure->width != w->width || configure->height != w->height)) {
                    w->width = configure->width, w->height = configure->height;
                    if (w->mapped) ++w->resizes;
                }
            } else if (type == XCB_EXPOSE) {
                auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
                if (Watched* w = find(expose->window); w && expose->count == 0) ++w->exposes;
            } else if (type == damage_ext->first_event + XCB_DAMAGE_NOTIFY) {
                auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                last_damage = MsSince(start);
                if (first_damage < 0) first_damage = last_damage;
                if (Watched* w = find(notify->drawable)) ++w->damages;
                // Re-arm: the next drawing reports again.
                xcb_damage_subtract(x, notify->damage, XCB_NONE, XCB_NONE);
            }
            std::free(event);
        }
        xcb_flush(x);
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            exited = true;
            break;
        }
    }

    if (!exited) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    xcb_disconnect(x);
    if (rss_kib < 0) {
        std::fprintf(stderr, "startup_probe: %s %s\n", command[0],
                     exited ? "ended before its window was painted" : "painted nothing in time");
        return 1;
    }
    if (screenshot_failed) return 1;
    // The program's window: the largest one it mapped.
    const Watched* main_window = nullptr;
    for (const Watched& w : watched)
        if (w.mapped &&
            (!main_window || uint32_t{w.mapped_width} * w.mapped_height >
                                 uint32_t{main_window->mapped_width} * main_window->mapped_height))
            main_window = &w;
    const Watched none{XCB_NONE};
    if (!main_window) main_window = &none;
    std::printf(
        "painted_ms=%.1f first_damage_ms=%.1f rss_kib=%ld mapped=%ux%u resizes=%d exposes=%d "
        "damages=%d late=%d\n",
        last_damage, first_damage, rss_kib, main_window->mapped_width, main_window->mapped_height,
        main_window->resizes, main_window->exposes, main_window->damages, late ? 1 : 0);
    return 0;
}
