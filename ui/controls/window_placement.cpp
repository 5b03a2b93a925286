#include "ui/controls/window_placement.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <QWindow>

#include "ui/desktop/frame_extents.h"

namespace ui {

void WindowPlacement::Place(const QRect& outer) {
    outer_rect_ = outer;
    window_.move(outer_rect_.topLeft());
    window_.resize(outer_rect_.size());
    outer_size_pending_ = true;
    if (window_.isWindow()) window_.winId();
}

void WindowPlacement::Follow(const QEvent& event) {
    switch (event.type()) {
        case QEvent::WinIdChange:
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ActivationChange: break;
        default: return;
    }
    if (!outer_size_pending_ || !window_.isWindow() || !window_.windowHandle()) return;
    QWindow& native = *window_.windowHandle();
    if (event.type() == QEvent::WinIdChange) {
        frame_requested_ = RequestFrameExtents(native);
        return;
    }
    // The show event comes before the window is mapped: the manager's answer
    // is taken then, so the window is mapped once, at its final size.
    if (event.type() == QEvent::Show && frame_requested_) {
        frame_requested_ = false;
        if (const auto frame = FrameExtentsOf(native, kFrameExtentsWait)) FitIntoOuterRect(*frame, false);
        if (!outer_size_pending_) return;
    }
    // Where the manager could not be asked: the frame as it arrives.
    const QMargins frame = native.frameMargins();
    if (!frame.isNull()) FitIntoOuterRect(frame, true);
}

void WindowPlacement::FitIntoOuterRect(const QMargins& frame, bool mapped) {
    if (!IsRealFrame(frame, outer_rect_.size())) return;  // placed as without a manager
    outer_size_pending_ = false;
    window_.resize(outer_rect_.width() - frame.left() - frame.right(),
                   outer_rect_.height() - frame.top() - frame.bottom());
    if (mapped) {
        window_.move(outer_rect_.topLeft());  // the frame's corner: Qt knows the frame now
    } else {
        // Qt may have read the frame as empty before the manager's answer came
        // in: the client area's corner is given, inside the frame.
        window_.move(outer_rect_.topLeft() + QPoint(frame.left(), frame.top()));
    }
}

}  // namespace ui
