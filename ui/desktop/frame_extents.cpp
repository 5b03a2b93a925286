#include "ui/desktop/frame_extents.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace ui {

namespace {

// Says when the window manager's answer did not come within the wait, so
// that one can tell a late manager from a wrong first frame
// (QT_LOGGING_RULES="simplecalc.frame_extents.info=true").
Q_LOGGING_CATEGORY(lcFrameExtents, "simplecalc.frame_extents", QtWarningMsg)

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

enum Atom { kNetSupported, kNetSupportingWmCheck, kNetRequestFrameExtents, kNetFrameExtents, kAtomCount };
constexpr std::array<const char*, kAtomCount> kAtomNames = {
    "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};

// The X protocol's coordinates are 16 bits signed: no frame is wider.
constexpr uint32_t kLargestExtent = 32767;

// The atoms, asked for once (with any other request in the same round trip).
std::array<xcb_atom_t, kAtomCount> atoms{};

void AskForAtoms(xcb_connection_t* x, std::array<xcb_intern_atom_cookie_t, kAtomCount>& cookies) {
    for (int i = 0; i < kAtomCount; ++i)
        if (atoms[i] == XCB_ATOM_NONE)
            cookies[i] = xcb_intern_atom(x, 0, std::strlen(kAtomNames[i]), kAtomNames[i]);
}

bool TakeAtoms(xcb_connection_t* x, const std::array<xcb_intern_atom_cookie_t, kAtomCount>& cookies) {
    for (int i = 0; i < kAtomCount; ++i) {
        if (atoms[i] != XCB_ATOM_NONE) continue;
        ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(x, cookies[i], nullptr), &std::free);
        if (reply) atoms[i] = reply->atom;
    }
    return std::all_of(atoms.begin(), atoms.end(), [](xcb_atom_t atom) { return atom != XCB_ATOM_NONE; });
}

using PropertyPtr = ReplyPtr<xcb_get_property_reply_t>;

// A property's reply; an error (a window that is gone) is no reply, and is
// taken here rather than left for the toolkit's event handler to report.
PropertyPtr PropertyReply(xcb_connection_t* x, xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    PropertyPtr reply(xcb_get_property_reply(x, cookie, &error), &std::free);
    std::free(error);
    return reply;
}

// The one window a WINDOW property names, or none.
xcb_window_t NamedWindow(const PropertyPtr& property) {
    if (!property || property->type != XCB_ATOM_WINDOW || property->format != 32 ||
        xcb_get_property_value_length(property.get()) != 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
}

// Whether a manager runs and lists `feature` as supported. The root's list
// is left behind by a manager that crashed; a running one has a check window
// the root names, which names itself (EWMH's _NET_SUPPORTING_WM_CHECK).
bool ManagerSupports(xcb_connection_t* x, xcb_window_t root, xcb_atom_t feature) {
    const auto check_cookie =
        xcb_get_property(x, 0, root, atoms[kNetSupportingWmCheck], XCB_ATOM_WINDOW, 0, 1);
    const auto supported_cookie = xcb_get_property(x, 0, root, atoms[kNetSupported], XCB_ATOM_ATOM, 0, 4096);
    const xcb_window_t check = NamedWindow(PropertyReply(x, check_cookie));
    const PropertyPtr supported = PropertyReply(x, supported_cookie);
    if (check == XCB_WINDOW_NONE ||
        NamedWindow(PropertyReply(
            x, xcb_get_property(x, 0, check, atoms[kNetSupportingWmCheck], XCB_ATOM_WINDOW, 0, 1))) != check)
        return false;
    if (!supported || supported->type != XCB_ATOM_ATOM || supported->format != 32) return false;
    const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (list[i] == feature) return true;
    return false;
}

}  // namespace

bool RequestFrameExtents(const QWindow& window) {
    xcb_connection_t* x = XConnection();
    if (!x || !window.handle()) return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // One round trip for the window's root and the atoms, one for the
    // manager's check and what it supports, one for the check window; the
    // request itself needs no answer.
    std::array<xcb_intern_atom_cookie_t, kAtomCount> cookies{};
    AskForAtoms(x, cookies);
    const xcb_query_tree_cookie_t tree_cookie = xcb_query_tree(x, id);
    ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, tree_cookie, nullptr), &std::free);
    if (!TakeAtoms(x, cookies) || !tree || !ManagerSupports(x, tree->root, atoms[kNetRequestFrameExtents]))
        return false;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atoms[kNetRequestFrameExtents];
    xcb_send_event(x, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(x);
    return true;
}

std::optional<QMargins> FrameExtentsOf(const QWindow& window, std::chrono::milliseconds timeout) {
    xcb_connection_t* x = XConnection();
    if (!x || !window.handle()) return std::nullopt;
    if (atoms[kNetFrameExtents] == XCB_ATOM_NONE) return std::nullopt;  // never asked
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + timeout;
    // The manager answers by setting the property, typically within a
    // millisecond; each look is one round trip to the server.
    for (;;) {
        ReplyPtr<xcb_get_property_reply_t> property(
            xcb_get_property_reply(
                x, xcb_get_property(x, 0, id, atoms[kNetFrameExtents], XCB_ATOM_CARDINAL, 0, 4), nullptr),
            &std::free);
        if (property && property->format == 32 && xcb_get_property_value_length(property.get()) == 16) {
            // left, right, top, bottom, in the screen's pixels
            const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
            if (std::any_of(e, e + 4, [](uint32_t pixels) { return pixels > kLargestExtent; }))
                return std::nullopt;  // no frame on any screen
            const qreal ratio = window.devicePixelRatio();
            auto scaled = [ratio](uint32_t pixels) { return int(std::lround(pixels / ratio)); };
            return QMargins(scaled(e[0]), scaled(e[2]), scaled(e[1]), scaled(e[3]));
        }
        if (const auto now = std::chrono::steady_clock::now(); now >= deadline) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
            qCInfo(lcFrameExtents, "no frame extents from the window manager after %lld ms",
                   static_cast<long long>(waited.count()));
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

bool IsRealFrame(const QMargins& frame, const QSize& outer) {
    // In 64 bits: the sums of sides given as any int do not overflow.
    const int64_t left = frame.left(), right = frame.right(), top = frame.top(), bottom = frame.bottom();
    if (left < 0 || right < 0 || top < 0 || bottom < 0) return false;
    return 2 * (left + right) <= int64_t(outer.width()) && 2 * (top + bottom) <= int64_t(outer.height());
}

}  // namespace ui
