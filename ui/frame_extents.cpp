/*
 * Learns over Qt's own X connection how wide a frame the window manager puts around a window.
 * RequestFrameExtents asks the manager for an estimate once it has seen that the manager announces
 * support; FrameExtentsOf polls the window's property until it is there or the time is up. Both
 * need a native window and Qt's xcb platform, and give false or nothing without them.
 */
#include "ui/frame_extents.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace ui {

namespace {

// xcb hands out replies as malloc'd memory that the caller must release with free.
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Null without an application or on a platform other than xcb. The connection stays Qt's and must
// not be closed here.
xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

enum Atom { kNetSupported, kNetRequestFrameExtents, kNetFrameExtents, kAtomCount };
constexpr std::array<const char*, kAtomCount> kAtomNames = {
    "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};

// The atoms, asked for in one round trip; empty when the server fails.
std::optional<std::array<xcb_atom_t, kAtomCount>> InternAtoms(xcb_connection_t* x) {
    std::array<xcb_intern_atom_cookie_t, kAtomCount> cookies;
    for (int i = 0; i < kAtomCount; ++i)
        cookies[i] = xcb_intern_atom(x, 0, std::strlen(kAtomNames[i]), kAtomNames[i]);
    std::array<xcb_atom_t, kAtomCount> atoms{};
    bool ok = true;
    // Goes on after a failure so that every cookie's reply is collected; one skipped would stay
    // queued in the connection.
    for (int i = 0; i < kAtomCount; ++i) {
        ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(x, cookies[i], nullptr), &std::free);
        if (reply) atoms[i] = reply->atom;
        else ok = false;
    }
    if (!ok) return std::nullopt;
    return atoms;
}

xcb_window_t RootOf(xcb_connection_t* x, xcb_window_t window) {
    ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr),
                                          &std::free);
    return tree ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
}

bool ManagerSupports(xcb_connection_t* x, xcb_window_t root, xcb_atom_t supported, xcb_atom_t feature) {
    // The length counts 32-bit units: at most 4096 atoms are read, and a feature listed beyond
    // them counts as unsupported.
    ReplyPtr<xcb_get_property_reply_t> property(
        xcb_get_property_reply(x, xcb_get_property(x, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr),
        &std::free);
    // A property that does not exist still yields a reply, with format 0, so this also covers a
    // manager that announces nothing.
    if (!property || property->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
    const int count = xcb_get_property_value_length(property.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == feature) return true;
    return false;
}

}  // namespace

bool RequestFrameExtents(const QWindow& window) {
    xcb_connection_t* x = XConnection();
    if (!x || !window.handle()) return false;
    const auto atoms = InternAtoms(x);
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = RootOf(x, id);
    if (!atoms || root == XCB_WINDOW_NONE ||
        !ManagerSupports(x, root, (*atoms)[kNetSupported], (*atoms)[kNetRequestFrameExtents]))
        return false;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = (*atoms)[kNetRequestFrameExtents];
    // Window managers listen on the root window with these masks, so the message goes there;
    // request.window tells them which window is meant.
    xcb_send_event(x, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    // xcb only buffers the event; unflushed, it could wait there until something else is sent.
    xcb_flush(x);
    return true;
}

std::optional<QMargins> FrameExtentsOf(const QWindow& window, std::chrono::milliseconds timeout) {
    xcb_connection_t* x = XConnection();
    if (!x || !window.handle()) return std::nullopt;
    const auto atoms = InternAtoms(x);
    if (!atoms) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The manager answers by setting the property, typically within a
    // millisecond; each look is one round trip to the server.
    for (;;) {
        ReplyPtr<xcb_get_property_reply_t> property(
            xcb_get_property_reply(
                x, xcb_get_property(x, 0, id, (*atoms)[kNetFrameExtents], XCB_ATOM_CARDINAL, 0, 4), nullptr),
            &std::free);
        if (property && property->format == 32 && xcb_get_property_value_length(property.get()) == 16) {
            // left, right, top, bottom, in the screen's pixels
            const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
            // X counts device pixels, Qt logical ones: at a ratio of 1.5, a top of 36 becomes 24.
            const qreal ratio = window.devicePixelRatio();
            auto scaled = [ratio](uint32_t pixels) { return int(std::lround(pixels / ratio)); };
            // QMargins takes left, top, right, bottom, hence the swapped middle indices.
            return QMargins(scaled(e[0]), scaled(e[2]), scaled(e[1]), scaled(e[3]));
        }
        // Checked after the look, so even a timeout of zero reads the property once.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace ui
