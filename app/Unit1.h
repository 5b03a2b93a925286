// The calculator window: two operand boxes, four operation buttons on a
// captioned group frame, and the result box under a large caption.
#pragma once

#include <QObject>
#include <span>

#include "calc/calc.h"
#include "ui/controls/form.h"
#include "ui/layout/layout_data.h"

namespace ui {
class TEdit;
class TButton;
class TLabel;
class TGroupBox;
}  // namespace ui

class TForm1 : public ui::TForm {
    Q_OBJECT
public:
    TForm1();

    // The controls, owned by the window.
    ui::TEdit* Edit1 = nullptr;
    ui::TButton* Button1 = nullptr;
    ui::TLabel* Label1 = nullptr;
    ui::TEdit* Edit2 = nullptr;
    ui::TLabel* Label2 = nullptr;
    ui::TGroupBox* GroupBox1 = nullptr;
    ui::TButton* Button2 = nullptr;
    ui::TButton* Button3 = nullptr;
    ui::TButton* Button4 = nullptr;
    ui::TLabel* Label3 = nullptr;
    ui::TEdit* Edit3 = nullptr;

    // The OnClick handlers: Edit1 op Edit2 into Edit3.
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);

private:
    void RunOperation(calc::Operation operation);
};

extern TForm1* Form1;

// The layout data the window is built from: its settings and its controls in
// stacking order.
const ui::TFormData& Form1Layout();
std::span<const ui::TControlData> Form1Controls();
