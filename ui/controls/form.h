// TForm: a top-level window of the program, built from its layout data: its
// caption, colour, font and place, then its controls in stacking order, each
// of its own class (TControl), their tab order, and their scaling to the
// screen. The controls stand in its scrolling client area (ClientArea); its
// place counts the window manager's frame in (WindowPlacement).
#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>
#include <span>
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
    // Builds the control of one row of the layout, by its index: calls
    // CreateControl once, with the class of the row, and keeps what it returns.
    using ControlFactory = std::function<void(std::size_t row)>;

    // Builds the window from its layout; `create` builds each row's control,
    // in the order of `controls` (the stacking order).
    void BuildFromLayout(const TFormData& form, std::span<const TControlData> controls,
                         const ControlFactory& create);

    // The control of the row `data`, of the row's class (TLabel, TGroupBox,
    // TEdit or TButton), on the client surface with its name, bounds, caption
    // and accessible name; the form's, freed with it.
    template <class Control>
    Control* CreateControl(const TControlData& data);

    bool event(QEvent* event) override;

private:
    // A control built from a row; `window` is the control as a widget, null
    // for a label, which has no window.
    struct BuiltControl {
        TControl* control;
        QWidget* window;
    };

    void BuildTabOrder(std::span<const TControlData> controls);
    void ScaleToScreen(const TFormData& form, std::span<const TControlData> controls, int pixels_per_inch);
    void ApplyColors();  // the system colours' current values
    int ScreenPixelsPerInch() const;

    WindowPlacement placement_{*this};
    ui::ClientArea* client_area_ = nullptr;
    std::vector<BuiltControl> built_;  // in the layout's order
    std::vector<FocusStop> tab_order_;
    TColor color_ = TColor::clBtnFace;
};

}  // namespace ui
