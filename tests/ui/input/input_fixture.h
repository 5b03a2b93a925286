// A shown, active calculator window and ways to press keys on it.
#pragma once

#include <string>
#include <utility>

#include "tests/support/window_fixture.h"

// On the shown window: the focus, and the keyboard's key presses.
class FormTest : public WindowTest {
protected:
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
        // clang-format off
        const std::pair<const QWidget*, const char*> names[] = {
            {form_->Edit1, "Edit1"},     {form_->Button1, "Button1"}, {form_->Edit2, "Edit2"},
            {form_->GroupBox1, "GroupBox1"}, {form_->Button2, "Button2"}, {form_->Button3, "Button3"},
            {form_->Button4, "Button4"}, {form_->Edit3, "Edit3"}};
        // clang-format on
        for (const auto& [widget, name] : names)
            if (widget == control) return name;
        return control == nullptr ? "nothing" : "another widget";
    }
};
