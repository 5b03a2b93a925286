// TForm: a top-level window of the program, built from its layout data, with
// a scrolling client area in clBtnFace on which its labels are drawn and its
// windowed controls stand.
#pragma once

#include <QWidget>
#include <chrono>
#include <span>
#include <vector>

#include "ui/input/tab_order.h"
#include "ui/layout/layout_data.h"

class QScrollArea;

namespace ui {

class TLabel;

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // The windowed controls in tab order; tab_stop false for those that Tab
    // skips (they can still take the focus).
    const std::vector<FocusStop>& TabOrderList() const { return tab_order_; }

    // The client area: its scroll bars and the surface the controls stand on.
    QScrollArea* ClientArea() const;
    QWidget* ClientSurface() const;
    // Largest right and bottom edges of the visible controls, labels included.
    QSize ControlsExtent() const;

protected:
    // Builds the window and its controls from the layout; returns the controls
    // in the order of `controls` (TLabel, TGroupBox, TEdit or TButton objects).
    std::vector<QObject*> BuildFromLayout(const TFormData& form, std::span<const TControlData> controls);

    bool event(QEvent* event) override;

private:
    class ScrollArea;  // the client area
    class Surface;     // the client surface

    QObject* CreateControl(const TControlData& data);
    void ScaleToScreen(const TFormData& form, std::span<const TControlData> controls,
                       const std::vector<QObject*>& built, int pixels_per_inch);
    void ApplyColors();  // the system colours' current values
    void PlaceWindow();
    int ScreenPixelsPerInch() const;
    void FitIntoOuterRect(const QMargins& frame, bool mapped);
    void ScrollInView(QWidget* control);

    ScrollArea* client_area_;
    Surface* surface_;
    std::vector<FocusStop> tab_order_;
    QRect outer_rect_;
    TColor color_ = TColor::clBtnFace;
    bool outer_size_pending_ = false;
    bool frame_requested_ = false;
    // How long the first show waits for the window manager's answer (asked
    // for while the controls were built, it is there as a rule). A manager
    // that does not answer would not map the window either; past the wait the
    // window is mapped and takes the frame off when it arrives.
    static constexpr std::chrono::milliseconds kFrameExtentsWait{500};
};

}  // namespace ui
