// WindowPlacement: a top-level window placed by its outer rectangle, the
// window manager's frame included, as the layout gives it. On X the manager
// is asked for its frame as soon as the native window exists and its answer
// is awaited, briefly, before the window is mapped, so that the window is
// mapped once at its final place and size; elsewhere, or without an answer,
// the frame is taken off when the toolkit learns it.
#pragma once

#include <QRect>
#include <chrono>

class QEvent;
class QMargins;
class QWidget;

namespace ui {

class WindowPlacement {
public:
    explicit WindowPlacement(QWidget& window) : window_(window) {}

    // Places the window at the outer rectangle `outer` and creates its native
    // window, so that the manager works out the frame while the rest of the
    // window is built. Without a frame (or before the manager tells it) the
    // client area gets the whole outer size.
    void Place(const QRect& outer);

    // Call from the window's event(), after QWidget::event: asks for the
    // frame when the native window appears, and takes it off the outer size
    // before the window is mapped or when it arrives later.
    void Follow(const QEvent& event);

private:
    void FitIntoOuterRect(const QMargins& frame, bool mapped);

    QWidget& window_;
    QRect outer_rect_;
    bool outer_size_pending_ = false;
    bool frame_requested_ = false;
    // How long the first show waits for the window manager's answer (asked
    // for while the controls were built, it is there as a rule). A manager
    // that does not answer would not map the window either; past the wait the
    // window is mapped and takes the frame off when it arrives.
    static constexpr std::chrono::milliseconds kFrameExtentsWait{500};
};

}  // namespace ui
