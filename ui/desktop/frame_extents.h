// The frame a window manager will put around a top-level window, known before
// the window is mapped, so that the window is mapped once at its final size.
#pragma once

#include <QMargins>
#include <QSize>
#include <chrono>
#include <optional>

class QWindow;

namespace ui {

// On X, when the window manager supports it, asks for the frame extents of
// `window`, which has its native window and is not mapped yet
// (_NET_REQUEST_FRAME_EXTENTS). A manager is taken to run when the root
// names its check window and that window names itself, as EWMH has it; the
// properties a crashed one left are not. Returns whether the request went out.
bool RequestFrameExtents(const QWindow& window);

// The frame extents the window manager has set on `window`, in the window's
// device-independent pixels, waiting for its answer at most `timeout`;
// nothing when it did not answer in time or was never asked, or answered
// extents past the X protocol's coordinates.
std::optional<QMargins> FrameExtentsOf(const QWindow& window, std::chrono::milliseconds timeout);

// Whether `frame` (from the window manager, or as the toolkit read it) is one
// a real manager puts around a window of the outer size `outer`: no side
// negative, and the client area keeps at least half the outer width and
// height. Any other is not taken: the window is placed as without a manager.
bool IsRealFrame(const QMargins& frame, const QSize& outer);

}  // namespace ui
