// A stand-in with the calculator window's controls and tab order.
#pragma once

#include <vector>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "ui/input_rules.h"

// One place in the form's tab order. Controls that Tab passes over are listed too, with tab_stop
// false.
struct TestEntry {
    QWidget* control;
    bool tab_stop;
};

class TestForm : public QWidget {
public:
    TestForm() {
        resize(231, 290);
        // Created before the buttons because Qt stacks later siblings on top. The buttons are
        // children of the form and lie within this box's area, so a box made after them would
        // cover them.
        GroupBox1 = new QGroupBox(QStringLiteral("Функции"), this);
        GroupBox1->setGeometry(8, 88, 201, 73);
        Edit1 = Edit(8, 8);
        Button1 = Button("+", 16);
        Edit2 = Edit(8, 48);
        Button2 = Button("-", 64);
        Button3 = Button("*", 112);
        Button4 = Button("/", 160);
        Edit3 = Edit(32, 208);
        Edit3->resize(153, 32);
        // The order here is the tab order, not the order of creation: GroupBox1 is made first but
        // comes fourth.
        entries_ = {{Edit1, true},    {Button1, true}, {Edit2, true},   {GroupBox1, false},
                    {Button2, true},  {Button3, true}, {Button4, true}, {Edit3, true}};
        // Comes last, when the controls and entries_ are complete.
        ui::InstallInputRules(*this);
    }
    const std::vector<TestEntry>& TabOrderList() const { return entries_; }

    // The form is the Qt parent of these controls and deletes them.
    QLineEdit* Edit1;
    QPushButton* Button1;
    QLineEdit* Edit2;
    QGroupBox* GroupBox1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QLineEdit* Edit3;

private:
    QLineEdit* Edit(int left, int top) {
        auto* edit = new QLineEdit(this);
        edit->setGeometry(left, top, 201, 32);
        return edit;
    }
    QPushButton* Button(const char* caption, int left) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setGeometry(left, 112, 41, 33);
        return button;
    }
    std::vector<TestEntry> entries_;
};
