// A shown, active calculator window and ways to press keys on it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"

using Form = TForm1;

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Form>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override { form.reset(); }

    static QWidget* Focus() { return QApplication::focusWidget(); }

    // A key-down and key-up at the focused control, as the keyboard delivers them.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focus(), key, modifiers);
    }
    // A key-down the keyboard's auto-repeat produced.
    static void Repeat(Qt::Key key, const QString& text) {
        QTest::simulateEvent(Focus(), true, key, Qt::NoModifier, text, true);
    }
    // Puts the focus on a control as a starting point.
    static void Start(QWidget* control) {
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(Focus(), control);
    }

    // The field name of a control, for messages.
    std::string Name(const QWidget* control) const {
        const std::pair<const QWidget*, const char*> names[] = {
            {form->Edit1, "Edit1"},     {form->Button1, "Button1"}, {form->Edit2, "Edit2"},
            {form->GroupBox1, "GroupBox1"}, {form->Button2, "Button2"}, {form->Button3, "Button3"},
            {form->Button4, "Button4"}, {form->Edit3, "Edit3"}};
        for (const auto& [widget, name] : names)
            if (widget == control) return name;
        return control == nullptr ? "nothing" : "another widget";
    }

    std::unique_ptr<Form> form;
};
