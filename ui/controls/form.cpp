#include "ui/controls/form.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>

#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/label.h"
#include "ui/desktop/frame_extents.h"
#include "ui/input/input_rules.h"
#include "ui/layout/scaling.h"
#include "ui/look/classic_look.h"
#include "ui/look/system_colors.h"

namespace ui {

// The surface in the client area: filled with clBtnFace, the labels drawn on
// it in their order, the windowed controls standing on it above them. Its
// size is the controls' extent, so the scroll bars follow the controls.
class TForm::Surface : public QWidget {
public:
    explicit Surface(QWidget* parent) : QWidget(parent) {}
    std::vector<TLabel*> labels;

    QSize Extent() const {
        QRect extent;
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden()) extent |= child->geometry();
        for (const TLabel* label : labels) extent |= label->BoundsRect();
        return {std::max(0, extent.right() + 1), std::max(0, extent.bottom() + 1)};
    }
    void FitToControls() { resize(Extent()); }

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::ChildAdded:
                if (auto* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                    child->installEventFilter(this);
                break;
            case QEvent::LayoutRequest: FitToControls(); return true;
            default: break;
        }
        return QWidget::event(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                if (watched->parent() == this) QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
                break;
            default: break;
        }
        return false;
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QColor face = ColorToRGB(TColor::clBtnFace);
        painter.fillRect(event->rect(), face);
        // The surface's own drawing stays in the area its windowed controls
        // leave free: a label beneath an edit box never shows, also where the
        // box's frame leaves pixels undrawn at a fractional or high scale.
        QRegion free(event->rect());
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) free -= child->geometry();
        painter.setClipRegion(free);
        for (const TLabel* label : labels)
            if (free.intersects(label->BoundsRect())) label->Paint(painter, face);
    }
};

// The scrolling client area. QScrollArea scrolls a control that Tab focuses
// into view with margins of its own; the form does that itself, for every
// way the focus arrives, by the smallest move.
class TForm::ScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

namespace {

constexpr int kScrollArrowStep = 8;

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Where a view of `view_size` starting at `view_pos` must start so that the
// span [pos, pos + size) is shown after the smallest move; a span larger than
// the view gets its start shown.
int PositionToShow(int pos, int size, int view_pos, int view_size) {
    if (size > view_size || pos < view_pos) return pos;
    if (pos + size > view_pos + view_size) return pos + size - view_size;
    return view_pos;
}

}  // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent), client_area_(new ScrollArea(this)), surface_(new Surface(client_area_)) {
    ApplyClassicLook();
    client_area_->setFrameShape(QFrame::NoFrame);
    client_area_->setWidgetResizable(false);
    client_area_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    client_area_->setFocusPolicy(Qt::NoFocus);
    client_area_->viewport()->setBackgroundRole(QPalette::Window);
    client_area_->viewport()->setAutoFillBackground(true);
    client_area_->setWidget(surface_);
    for (QScrollBar* bar : {client_area_->horizontalScrollBar(), client_area_->verticalScrollBar()}) {
        bar->setSingleStep(kScrollArrowStep);
        bar->setTracking(false);  // the view moves when a dragged thumb is released
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && surface_->isAncestorOf(now)) ScrollInView(now);
    });
    InstallInputRules(*this);
}

TForm::~TForm() = default;

QScrollArea* TForm::ClientArea() const { return client_area_; }

QWidget* TForm::ClientSurface() const { return surface_; }

QSize TForm::ControlsExtent() const { return surface_->Extent(); }

std::vector<QObject*> TForm::BuildFromLayout(const TFormData& form, std::span<const TControlData> controls) {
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
    outer_rect_ = QRect(form.left, form.top, form.width, form.height);
    PlaceWindow();
    if (isWindow()) winId();

    std::vector<QObject*> built;
    built.reserve(controls.size());
    for (const TControlData& data : controls) built.push_back(CreateControl(data));  // stacking order

    std::vector<std::size_t> by_tab_order;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].tab_order != kNoTabOrder) by_tab_order.push_back(i);
    std::stable_sort(by_tab_order.begin(), by_tab_order.end(),
                     [&](std::size_t a, std::size_t b) { return controls[a].tab_order < controls[b].tab_order; });
    tab_order_.clear();
    QWidget* previous_stop = nullptr;
    for (std::size_t i : by_tab_order) {
        auto* control = static_cast<QWidget*>(built[i]);
        const bool tab_stop = controls[i].control_class != TControlClass::TGroupBox;
        tab_order_.push_back({control, tab_stop});
        if (!tab_stop) continue;
        if (previous_stop) QWidget::setTabOrder(previous_stop, control);
        previous_stop = control;
    }

    ScaleToScreen(form, controls, built, pixels_per_inch);
    surface_->FitToControls();
    return built;
}

QObject* TForm::CreateControl(const TControlData& data) {
    const QString name = Utf8(data.name);
    const QString caption = Utf8(data.caption);
    const QRect bounds(data.left, data.top, data.width, data.height);
    QWidget* control = nullptr;
    switch (data.control_class) {
        case TControlClass::TLabel: {
            auto* label = new TLabel(surface_);
            label->setObjectName(name);
            label->SetBounds(bounds);
            label->SetCaption(caption);
            surface_->labels.push_back(label);
            return label;
        }
        case TControlClass::TGroupBox: {
            auto* box = new TGroupBox(surface_);
            box->SetCaption(caption);
            control = box;
            break;
        }
        case TControlClass::TEdit: control = new TEdit(surface_); break;
        case TControlClass::TButton: {
            auto* button = new TButton(surface_);
            button->setText(caption);
            control = button;
            break;
        }
    }
    control->setObjectName(name);
    control->setGeometry(bounds);
    if (!data.accessible_name.empty()) control->setAccessibleName(Utf8(data.accessible_name));
    return control;
}

int TForm::ScreenPixelsPerInch() const { return qRound(screen()->logicalDotsPerInchY()); }

void TForm::ScaleToScreen(const TFormData& form, std::span<const TControlData> controls,
                          const std::vector<QObject*>& built, int pixels_per_inch) {
    // The form's font is already the one for this density; M is measured in it.
    const ScaledLayout scaled = ScaleLayout(form, controls, pixels_per_inch, TextHeight(font()));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TControlData& data = controls[i];
        const Bounds& b = scaled.controls[i].bounds;
        const QRect bounds(b.left, b.top, b.width, b.height);
        const QFont font = MakeFont(scaled.controls[i].font_height, data.font.style);
        const TColor color = data.font.color;
        // Bounds first: the automatic sizes follow from the fonts.
        switch (data.control_class) {
            case TControlClass::TLabel: {
                auto* label = static_cast<TLabel*>(built[i]);
                label->SetBounds(bounds);
                label->SetFont(font, color);
                break;
            }
            case TControlClass::TGroupBox: static_cast<QWidget*>(built[i])->setGeometry(bounds); break;
            case TControlClass::TEdit: {
                auto* edit = static_cast<TEdit*>(built[i]);
                edit->setGeometry(bounds);
                edit->SetFont(font, color);
                break;
            }
            case TControlClass::TButton: {
                auto* button = static_cast<TButton*>(built[i]);
                button->setGeometry(bounds);
                button->SetFont(font, color);
                break;
            }
        }
    }
}

void TForm::ApplyColors() {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ColorToRGB(color_));
    setPalette(colors);
}

void TForm::PlaceWindow() {
    // Without a frame (or before the window manager tells it) the client area
    // gets the whole outer size; event() takes the frame off once it is known.
    move(outer_rect_.topLeft());
    resize(outer_rect_.size());
    outer_size_pending_ = true;
}

void TForm::FitIntoOuterRect(const QMargins& frame, bool mapped) {
    if (!IsRealFrame(frame, outer_rect_.size())) return;  // placed as without a manager
    outer_size_pending_ = false;
    resize(outer_rect_.width() - frame.left() - frame.right(),
           outer_rect_.height() - frame.top() - frame.bottom());
    if (mapped) {
        move(outer_rect_.topLeft());  // the frame's corner: Qt knows the frame now
    } else {
        // Qt may have read the frame as empty before the manager's answer came
        // in: the client area's corner is given, inside the frame.
        move(outer_rect_.topLeft() + QPoint(frame.left(), frame.top()));
    }
}

bool TForm::event(QEvent* event) {
    // The window manager is asked for its frame as soon as the native window
    // exists, and its answer is taken before the window is mapped (the show
    // event comes first), so the window is mapped once, at its final size.
    if (event->type() == QEvent::Show && outer_size_pending_ && frame_requested_ && isWindow() &&
        windowHandle()) {
        frame_requested_ = false;
        if (const auto frame = FrameExtentsOf(*windowHandle(), kFrameExtentsWait))
            FitIntoOuterRect(*frame, false);
    }
    const bool result = QWidget::event(event);
    switch (event->type()) {
        case QEvent::ApplicationPaletteChange: ApplyColors(); break;
        case QEvent::WinIdChange:
            if (outer_size_pending_ && isWindow() && windowHandle())
                frame_requested_ = RequestFrameExtents(*windowHandle());
            break;
        case QEvent::Resize:
            client_area_->setGeometry(rect());
            [[fallthrough]];
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::ActivationChange:
            // Where the manager could not be asked: the frame as it arrives.
            if (outer_size_pending_ && isWindow() && windowHandle()) {
                const QMargins frame = windowHandle()->frameMargins();
                if (!frame.isNull()) FitIntoOuterRect(frame, true);
            }
            break;
        default: break;
    }
    return result;
}

void TForm::ScrollInView(QWidget* control) {
    const QRect target(control->mapTo(surface_, QPoint(0, 0)), control->size());
    QScrollBar* h = client_area_->horizontalScrollBar();
    QScrollBar* v = client_area_->verticalScrollBar();
    const QSize view = client_area_->viewport()->size();
    h->setValue(PositionToShow(target.left(), target.width(), h->value(), view.width()));
    v->setValue(PositionToShow(target.top(), target.height(), v->value(), view.height()));
}

}  // namespace ui
