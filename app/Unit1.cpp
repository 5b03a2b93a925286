#include "app/Unit1.h"

#include <array>
#include <string>
#include <type_traits>
#include <variant>

#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/label.h"
#include "ui/layout/layout_data.h"
#include "ui/shell/application.h"

namespace {

using ui::TColor;
using ui::TControlClass;
using ui::TFontStyle;

// The field of the form that holds a control of class Control.
template <class Control>
using FieldOf = Control* TForm1::*;
using TField =
    std::variant<FieldOf<ui::TLabel>, FieldOf<ui::TGroupBox>, FieldOf<ui::TEdit>, FieldOf<ui::TButton>>;
using THandler = void (TForm1::*)(QObject*);

// BuildFromLayout gets only the data part; the two member pointers stay here, since they need a
// TForm1 to be applied to.
struct TControlRow {
    ui::TControlData data;
    TField field;
    THandler on_click;
};

// clang-format off
constexpr ui::TFormData kForm{
    .caption = "Калькулятор(Простой)",
    .left = 192, .top = 124, .width = 231, .height = 290,
    .color = TColor::clBtnFace,
    .font = {-11, TFontStyle::fsNone, TColor::clWindowText},
    .pixels_per_inch = 96,
    .text_height = 13,
};
// clang-format on

constexpr ui::TFontData kLabelFont{-11, TFontStyle::fsBold, TColor::clWindowText};
constexpr ui::TFontData kEditFont{-19, TFontStyle::fsNone, TColor::clWindowText};
constexpr ui::TFontData kButtonFont{-19, TFontStyle::fsBold, TColor::clRed};
// Goes with kFormFont, in the row that sets no font of its own; rows with kOwnFont carry a
// filled-in font.
constexpr ui::TFontData kParentFont{};
constexpr bool kOwnFont = false;
constexpr bool kFormFont = true;
constexpr int kNone = ui::kNoTabOrder;

// The controls in stacking order, as the window is built from them.
// name, class, left, top, width, height, caption, font, tab order, accessible name | field, event
// clang-format off
constexpr TControlRow kControls[] = {
    {{"Label1", TControlClass::TLabel, 8, 16, 142, 13, "Введите первое число :", kOwnFont, kLabelFont, kNone, ""},
     &TForm1::Label1, nullptr},
    {{"Label2", TControlClass::TLabel, 8, 56, 141, 13, "Введите второе число :", kOwnFont, kLabelFont, kNone, ""},
     &TForm1::Label2, nullptr},
    {{"Label3", TControlClass::TLabel, 32, 168, 155, 37, "Результат", kOwnFont,
      {-32, TFontStyle::fsBold, TColor::clWindowText}, kNone, ""},
     &TForm1::Label3, nullptr},
    {{"GroupBox1", TControlClass::TGroupBox, 8, 88, 201, 73, "Функции", kFormFont, kParentFont, 3, "Функции"},
     &TForm1::GroupBox1, nullptr},
    {{"Edit1", TControlClass::TEdit, 8, 8, 201, 32, "", kOwnFont, kEditFont, 0, "Введите первое число :"},
     &TForm1::Edit1, nullptr},
    {{"Button1", TControlClass::TButton, 16, 112, 41, 33, "+", kOwnFont, kButtonFont, 1, "Сложить"},
     &TForm1::Button1, &TForm1::Button1Click},
    {{"Edit2", TControlClass::TEdit, 8, 48, 201, 32, "", kOwnFont, kEditFont, 2, "Введите второе число :"},
     &TForm1::Edit2, nullptr},
    {{"Button2", TControlClass::TButton, 64, 112, 41, 33, "-", kOwnFont, kButtonFont, 4, "Вычесть"},
     &TForm1::Button2, &TForm1::Button2Click},
    {{"Button3", TControlClass::TButton, 112, 112, 41, 33, "*", kOwnFont, kButtonFont, 5, "Умножить"},
     &TForm1::Button3, &TForm1::Button3Click},
    {{"Button4", TControlClass::TButton, 160, 112, 41, 33, "/", kOwnFont, kButtonFont, 6, "Разделить"},
     &TForm1::Button4, &TForm1::Button4Click},
    {{"Edit3", TControlClass::TEdit, 32, 208, 153, 32, "", kOwnFont, kEditFont, 7, "Результат"},
     &TForm1::Edit3, nullptr},
};
// clang-format on

// Each row's class is the class of its field; only buttons have a handler.
constexpr bool ClassesMatchFields() {
    for (const TControlRow& row : kControls) {
        // The index is the position of the member's type in TField, so TControlClass must number
        // the classes in that order: an Edit row has index 2 and needs the enum value 2.
        if (std::size_t(row.data.control_class) != row.field.index()) return false;
        // The constructor connects handlers for TButton alone, so a handler on another row would
        // be silently dropped.
        if (row.on_click && row.data.control_class != TControlClass::TButton) return false;
    }
    return true;
}
static_assert(ClassesMatchFields());
static_assert(std::size_t(TControlClass::TLabel) == 0 && std::size_t(TControlClass::TButton) == 3);

// Keeps the order of kControls, so a row number means the same control in both arrays. Static
// storage keeps the span from Form1Controls valid.
constexpr auto kControlData = [] {
    std::array<ui::TControlData, std::size(kControls)> data{};
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = kControls[i].data;
    return data;
}();

// The operation's view of the three boxes: UTF-8 bytes of their Unicode texts.
// A box holds a pasted NUL and shows what follows it, where the conversion
// would end the text: a NUL reaches it as U+FFFD, which no number has, so the
// text is rejected whole and the failure box shows where the NUL stood.
class EditBoxes final : public calc::OperandBoxes {
public:
    explicit EditBoxes(std::array<ui::TEdit*, 3> boxes) : boxes_(boxes) {}
    std::string Text(calc::EditBox box) const override {
        QString text = Box(box)->text();
        text.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
        return text.toStdString();
    }
    void SetText(calc::EditBox box, const std::string& text) override {
        Box(box)->SetText(QString::fromStdString(text));
    }

private:
    ui::TEdit* Box(calc::EditBox box) const { return boxes_[static_cast<std::size_t>(box)]; }
    std::array<ui::TEdit*, 3> boxes_;  // Edit1, Edit2, Edit3
};

}  // namespace

const ui::TFormData& Form1Layout() { return kForm; }
std::span<const ui::TControlData> Form1Controls() { return kControlData; }

TForm1::TForm1() {
    BeginLayout(kForm);
    // Each row's control is built as the class of its field, which then holds
    // it; a button's OnClick calls the row's handler with the button, guarded.
    for (const TControlRow& row : kControls) {
        std::visit(
            [&]<class Control>(FieldOf<Control> field) {
                Control* control = CreateControl<Control>(row.data);
                this->*field = control;
                if constexpr (std::is_same_v<Control, ui::TButton>) {
                    if (const THandler handler = row.on_click)
                        connect(control, &QPushButton::clicked, this, [this, handler, control] {
                            ui::TApplication::Guarded([&] { (this->*handler)(control); });
                        });
                }
            },
            row.field);
    }
    EndLayout();
}

// Needs the constructor to have set the three members. Their order here fixes the box numbers:
// Edit1 is 1, Edit2 is 2, Edit3 is 3.
void TForm1::RunOperation(calc::Operation operation) {
    EditBoxes boxes({Edit1, Edit2, Edit3});
    calc::RunOperation(operation, boxes);
}

void TForm1::Button1Click(QObject*) { RunOperation(calc::Operation::Add); }
void TForm1::Button2Click(QObject*) { RunOperation(calc::Operation::Subtract); }
void TForm1::Button3Click(QObject*) { RunOperation(calc::Operation::Multiply); }
void TForm1::Button4Click(QObject*) { RunOperation(calc::Operation::Divide); }
