/*
 * Turns layout rows into a working window. CreateControl first places each control at its unscaled
 * layout bounds and records it in rows_ and built_, whose equal indices tie a row to its control.
 * EndLayout reads both lists to chain the tab stops and to give each control its scaled bounds and
 * font. Afterwards event keeps the client area as large as the window and the colours current.
 */
#include "ui/controls/form.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <algorithm>
#include <type_traits>

#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/label.h"
#include "ui/input/input_rules.h"
#include "ui/layout/scaling.h"
#include "ui/look/classic_look.h"
#include "ui/look/system_colors.h"

namespace ui {

namespace {

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent) {
    ApplyClassicLook();
    client_area_ = new ui::ClientArea(this);
    InstallInputRules(*this);
}

TForm::~TForm() = default;

void TForm::BeginLayout(const TFormData& form) {
    form_ = form;
    setWindowTitle(Utf8(form.caption));
    // A sizing frame, the system menu and a close button; no minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Kept so that ApplyColors can look the colour up again when the application palette changes.
    color_ = form.color;
    ApplyColors();

    // The form's font first, so that nothing is measured in Qt's default
    // font (which would load a font file the window never shows).
    pixels_per_inch_ = ScreenPixelsPerInch();
    setFont(MakeFont(FormFontHeight(form, pixels_per_inch_), form.font.style));

    // The window's place, and its native window, before the controls: the
    // window manager works out its frame while they are built.
    placement_.Place(QRect(form.left, form.top, form.width, form.height));
    rows_.clear();
    built_.clear();
}

void TForm::EndLayout() {
    BuildTabOrder();
    ScaleToScreen();
    // Last, because the surface's extent depends on the scaled bounds and fonts.
    client_area_->Surface()->FitToControls();
}

template <class Control>
Control* TForm::CreateControl(const TControlData& data) {
    ui::ClientSurface* surface = client_area_->Surface();
    auto* control = new Control(surface);
    control->setObjectName(Utf8(data.name));
    control->SetBounds(QRect(data.left, data.top, data.width, data.height));
    QWidget* window = nullptr;
    // TEdit has no SetCaption; `if constexpr` drops the call for it at compile time.
    if constexpr (!std::is_same_v<Control, TEdit>) control->SetCaption(Utf8(data.caption));
    if constexpr (std::is_same_v<Control, TLabel>) {
        // A label's `window` stays null, which keeps it out of the tab order.
        surface->AddLabel(control);
    } else {
        if (!data.accessible_name.empty()) control->setAccessibleName(Utf8(data.accessible_name));
        window = control;
    }
    rows_.push_back(data);
    built_.push_back({control, window});
    return control;
}

// The template's body is in this file, so other files can link only to the instances listed here;
// a further control class needs its own line.
template TLabel* TForm::CreateControl<TLabel>(const TControlData&);
template TGroupBox* TForm::CreateControl<TGroupBox>(const TControlData&);
template TEdit* TForm::CreateControl<TEdit>(const TControlData&);
template TButton* TForm::CreateControl<TButton>(const TControlData&);

void TForm::BuildTabOrder() {
    const std::vector<TControlData>& controls = rows_;
    std::vector<std::size_t> by_tab_order;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].tab_order != kNoTabOrder && built_[i].window) by_tab_order.push_back(i);
    // Stable, so rows with equal tab order keep the layout's order.
    std::stable_sort(by_tab_order.begin(), by_tab_order.end(), [&](std::size_t a, std::size_t b) {
        return controls[a].tab_order < controls[b].tab_order;
    });
    tab_order_.clear();
    QWidget* previous_stop = nullptr;
    for (std::size_t i : by_tab_order) {
        QWidget* control = built_[i].window;
        const bool tab_stop = controls[i].control_class != TControlClass::TGroupBox;
        tab_order_.push_back({control, tab_stop});
        // A group box is listed but not chained. With an edit at 2, a group box at 0 and a button
        // at 1, the list is group box, button, edit, and the only link runs from button to edit.
        if (!tab_stop) continue;
        if (previous_stop) QWidget::setTabOrder(previous_stop, control);
        previous_stop = control;
    }
}

int TForm::ScreenPixelsPerInch() const { return qRound(screen()->logicalDotsPerInchY()); }

void TForm::ScaleToScreen() {
    const std::vector<TControlData>& controls = rows_;
    // The form's font is already the one for this density; M is measured in it.
    const ScaledLayout scaled = ScaleLayout(form_, controls, pixels_per_inch_, TextHeight(font()));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TControlData& data = controls[i];
        const Bounds& b = scaled.controls[i].bounds;
        TControl& control = *built_[i].control;
        // Bounds first: the automatic sizes follow from the fonts.
        control.SetBounds(QRect(b.left, b.top, b.width, b.height));
        // The other controls already follow the font BeginLayout set on the form.
        if (!data.parent_font)
            control.SetFont(MakeFont(scaled.controls[i].font_height, data.font.style), data.font.color);
    }
}

void TForm::ApplyColors() {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ColorToRGB(color_));
    setPalette(colors);
}

bool TForm::event(QEvent* event) {
    const bool result = QWidget::event(event);
    switch (event->type()) {
        // Setting the form's palette sends PaletteChange, not this event, so ApplyColors does not
        // trigger itself.
        case QEvent::ApplicationPaletteChange: ApplyColors(); break;
        case QEvent::Resize:
            // Null until the constructor has made the client area.
            if (client_area_) client_area_->setGeometry(rect());
            break;
        default: break;
    }
    placement_.Follow(*event);
    return result;
}

}  // namespace ui
