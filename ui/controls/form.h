// TForm: a top-level window of the program, built from its layout data: its
// caption, colour, font and place, then its controls in stacking order, each
// of its own class (TControl), their tab order, and their scaling to the
// screen. The controls stand in its scrolling client area (ClientArea); its
// place counts the window manager's frame in (WindowPlacement).
#pragma once

#include <QWidget>
#include <vector>

#include "ui/controls/client_area.h"
#include "ui/controls/window_placement.h"
#include "ui/input/tab_order.h"
#include "ui/layout/layout_data.h"

namespace ui {

class TControl;

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // The windowed controls in tab order; tab_stop false for those that Tab
    // skips (they can still take the focus).
    const std::vector<FocusStop>& TabOrderList() const { return tab_order_; }

    // The client area: its scroll bars and the surface the controls stand on.
    ui::ClientArea* ClientArea() const { return client_area_; }
    ui::ClientSurface* ClientSurface() const { return client_area_->Surface(); }
    // Largest right and bottom edges of the visible controls, labels included.
    QSize ControlsExtent() const { return client_area_->Surface()->Extent(); }

protected:
    // The form that owns a layout builds itself from it in three steps:
    // BeginLayout with the form's settings, CreateControl for each control
    // row in stacking order, then EndLayout.

    // The caption, colour, font and place of the window.
    void BeginLayout(const TFormData& form);

    // The control of the row `data`, of class Control (TLabel, TGroupBox,
    // TEdit or TButton: the row's class), on the client surface with its
    // name, bounds, caption and accessible name; the form's, freed with it.
    template <class Control>
    Control* CreateControl(const TControlData& data);

    // The tab order and the scaling to the screen of the controls built.
    void EndLayout();

    bool event(QEvent* event) override;

private:
    // A control built from a row; `window` is the control as a widget, null
    // for a label, which has no window.
    struct BuiltControl {
        TControl* control;
        QWidget* window;
    };

    void BuildTabOrder();
    void ScaleToScreen();
    void ApplyColors();  // the system colours' current values
    int ScreenPixelsPerInch() const;

    WindowPlacement placement_{*this};
    ui::ClientArea* client_area_ = nullptr;
    TFormData form_;
    int pixels_per_inch_ = 96;         // the screen's, read once as the layout begins
    std::vector<TControlData> rows_;   // the rows built, in the layout's order
    std::vector<BuiltControl> built_;  // their controls, in the same order
    std::vector<FocusStop> tab_order_;
    TColor color_ = TColor::clBtnFace;
};

}  // namespace ui
