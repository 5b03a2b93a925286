#include "ui/controls/form.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <algorithm>
#include <stdexcept>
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

// The class a layout row names for a control of class Control.
template <class Control>
constexpr TControlClass ClassOf() {
    if constexpr (std::is_same_v<Control, TLabel>) return TControlClass::TLabel;
    if constexpr (std::is_same_v<Control, TGroupBox>) return TControlClass::TGroupBox;
    if constexpr (std::is_same_v<Control, TEdit>) return TControlClass::TEdit;
    if constexpr (std::is_same_v<Control, TButton>) return TControlClass::TButton;
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent) {
    ApplyClassicLook();
    client_area_ = new ui::ClientArea(this);
    InstallInputRules(*this);
}

TForm::~TForm() = default;

void TForm::BuildFromLayout(const TFormData& form, std::span<const TControlData> controls,
                            const ControlFactory& create) {
    setWindowTitle(Utf8(form.caption));
    // A sizing frame, the system menu and a close button; no minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    color_ = form.color;
    ApplyColors();

    // The form's font first, so that nothing is measured in Qt's default
    // font (which would load a font file the window never shows).
    const int pixels_per_inch = ScreenPixelsPerInch();
    setFont(MakeFont(FormFontHeight(form, pixels_per_inch), form.font.style));

    // The window's place, and its native window, before the controls: the
    // window manager works out its frame while they are built.
    placement_.Place(QRect(form.left, form.top, form.width, form.height));

    built_.clear();
    built_.reserve(controls.size());
    for (std::size_t row = 0; row < controls.size(); ++row) {  // stacking order
        create(row);
        if (built_.size() != row + 1) throw std::logic_error("a layout row must build exactly one control");
    }
    BuildTabOrder(controls);
    ScaleToScreen(form, controls, pixels_per_inch);
    client_area_->Surface()->FitToControls();
}

template <class Control>
Control* TForm::CreateControl(const TControlData& data) {
    // The scaling and the tab order read the row's class.
    if (data.control_class != ClassOf<Control>())
        throw std::logic_error("a layout row built as another class");
    ui::ClientSurface* surface = client_area_->Surface();
    auto* control = new Control(surface);
    control->setObjectName(Utf8(data.name));
    control->SetBounds(QRect(data.left, data.top, data.width, data.height));
    QWidget* window = nullptr;
    if constexpr (std::is_same_v<Control, TLabel>) {
        control->SetCaption(Utf8(data.caption));
        surface->AddLabel(control);
    } else {
        if constexpr (std::is_same_v<Control, TGroupBox>) control->SetCaption(Utf8(data.caption));
        if constexpr (std::is_same_v<Control, TButton>) control->setText(Utf8(data.caption));
        if (!data.accessible_name.empty()) control->setAccessibleName(Utf8(data.accessible_name));
        window = control;
    }
    built_.push_back({control, window});
    return control;
}

template TLabel* TForm::CreateControl<TLabel>(const TControlData&);
template TGroupBox* TForm::CreateControl<TGroupBox>(const TControlData&);
template TEdit* TForm::CreateControl<TEdit>(const TControlData&);
template TButton* TForm::CreateControl<TButton>(const TControlData&);

void TForm::BuildTabOrder(std::span<const TControlData> controls) {
    std::vector<std::size_t> by_tab_order;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].tab_order != kNoTabOrder && built_[i].window) by_tab_order.push_back(i);
    std::stable_sort(by_tab_order.begin(), by_tab_order.end(), [&](std::size_t a, std::size_t b) {
        return controls[a].tab_order < controls[b].tab_order;
    });
    tab_order_.clear();
    QWidget* previous_stop = nullptr;
    for (std::size_t i : by_tab_order) {
        QWidget* control = built_[i].window;
        const bool tab_stop = controls[i].control_class != TControlClass::TGroupBox;
        tab_order_.push_back({control, tab_stop});
        if (!tab_stop) continue;
        if (previous_stop) QWidget::setTabOrder(previous_stop, control);
        previous_stop = control;
    }
}

int TForm::ScreenPixelsPerInch() const { return qRound(screen()->logicalDotsPerInchY()); }

void TForm::ScaleToScreen(const TFormData& form, std::span<const TControlData> controls,
                          int pixels_per_inch) {
    // The form's font is already the one for this density; M is measured in it.
    const ScaledLayout scaled = ScaleLayout(form, controls, pixels_per_inch, TextHeight(font()));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TControlData& data = controls[i];
        const Bounds& b = scaled.controls[i].bounds;
        TControl& control = *built_[i].control;
        // Bounds first: the automatic sizes follow from the fonts.
        control.SetBounds(QRect(b.left, b.top, b.width, b.height));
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
        case QEvent::ApplicationPaletteChange: ApplyColors(); break;
        case QEvent::Resize:
            if (client_area_) client_area_->setGeometry(rect());
            break;
        default: break;
    }
    placement_.Follow(*event);
    return result;
}

}  // namespace ui
