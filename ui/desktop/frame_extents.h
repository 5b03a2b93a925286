// The frame a window manager will put around a top-level window, known before
// the window is mapped, so that the window is mapped once at its final size.
#pragma once

#include <QMargins>
#include <chrono>
#include <optional>

class QWindow;

namespace ui {

// On X, when the window manager supports it, asks for the frame extents of
// `window`, which has its native window and is not mapped yet
// (_NET_REQUEST_FRAME_EXTENTS). Returns whether the request went out.
bool RequestFrameExtents(const QWindow& window);

// The frame extents the window manager has set on `window`, in the window's
// device-independent pixels, waiting for its answer at most `timeout`;
// nothing when it did not answer in time or was never asked.
std::optional<QMargins> FrameExtentsOf(const QWindow& window, std::chrono::milliseconds timeout);

}  // namespace ui
