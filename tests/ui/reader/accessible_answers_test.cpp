// What the window's objects tell a screen reader beside the text's places:
// a box's value is its text as typed, a selection a client sets is the range
// it named, a read-only box is told so and not editable, the focused button
// is told as the default one, and the tree holds together: each object's
// parent lists it where it names it, and no holder places a stranger; with
// no screen reader active, a written result leaves no notice behind.
#include <QAccessible>
#include <QKeySequence>
#include <QPushButton>
#include <vector>

#include "tests/support/window_fixture.h"

namespace {

QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Replaces the box's text by typing, as a user does: all selected, then the
// characters (or a Backspace for no text).
void Retype(ui::TEdit* edit, const QString& text) {
    QTest::keySequence(edit, QKeySequence::SelectAll);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        TypeText(edit, text);
}

TEST_F(WindowTest, ABoxsValueIsItsTextAsTyped) {
    ui::TEdit* edit = Form().Edit1;
    edit->setFocus();
    for (const QString& text : {QStringLiteral("7"), QStringLiteral("-0.25"), QStringLiteral("1.5E+20"),
                                QStringLiteral("число 3,5"), QString()}) {
        Retype(edit, text);
        ASSERT_EQ(edit->text(), text);
        EXPECT_EQ(Of(edit)->text(QAccessible::Value).toStdString(), text.toStdString());
    }
}

TEST_F(WindowTest, ASelectionSetByAClientIsTheRangeItNamed) {
    ui::TEdit* edit = Form().Edit1;
    edit->setFocus();
    Retype(edit, QStringLiteral("1.5E+20"));
    QAccessibleTextInterface* text = Of(edit)->textInterface();
    ASSERT_NE(text, nullptr);
    const struct {
        int start, end;
        const char* selected;
    } cases[] = {{0, 3, "1.5"}, {2, 5, "5E+"}, {4, 7, "+20"}, {1, 2, "."}};
    for (const auto& c : cases) {
        text->setSelection(0, c.start, c.end);
        EXPECT_EQ(edit->selectedText().toStdString(), c.selected) << c.start << ".." << c.end;
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end));
    }
}

TEST_F(WindowTest, AReadOnlyBoxIsToldSoAndNotEditable) {
    ui::TEdit* edit = Form().Edit2;
    for (const bool read_only : {false, true, false}) {
        edit->setReadOnly(read_only);
        const QAccessible::State state = Of(edit)->state();
        EXPECT_EQ(bool(state.readOnly), read_only) << "read-only " << read_only;
        EXPECT_EQ(bool(state.editable), !read_only) << "read-only " << read_only;
    }
}

TEST_F(WindowTest, TheFocusedButtonIsToldAsTheDefaultOne) {
    const std::vector<ui::TButton*> buttons = {Form().Button1, Form().Button2, Form().Button3,
                                               Form().Button4};
    for (ui::TButton* focused : buttons) {
        // Tab through the window's stops until the button has the focus.
        for (int tabs = 0; tabs < 20 && QApplication::focusWidget() != focused; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), focused);
        for (ui::TButton* button : buttons)
            EXPECT_EQ(bool(Of(button)->state().defaultButton), button == focused)
                << button->objectName().toStdString() << " with " << focused->objectName().toStdString()
                << " focused";
    }
}

// The holders of the window: the form and its group box.
std::vector<QAccessibleInterface*> Holders(TForm1& form) { return {Of(&form), Of(form.GroupBox1)}; }

TEST_F(WindowTest, EachParentListsItsChildrenAndNoStranger) {
    // A plain panel on the client surface with a box of its own: a box of the
    // window that is not the form's.
    auto* panel = new QWidget(Form().Edit1->parentWidget());
    panel->setGeometry(0, 250, 100, 40);
    auto* inner = new ui::TEdit(panel);
    inner->setAccessibleName(QStringLiteral("inner"));
    panel->show();
    Settle();
    const QList<QWidget*> widgets = Form().findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        QAccessibleInterface* child = Of(widget);
        if (!child || !child->parent()) continue;
        const int index = child->parent()->indexOfChild(child);
        SCOPED_TRACE(widget->metaObject()->className() + (" " + widget->objectName().toStdString()));
        if (widget == inner || qobject_cast<ui::TEdit*>(widget) || qobject_cast<ui::TButton*>(widget)) {
            ASSERT_GE(index, 0) << "not among its parent's children";
        }
        if (index >= 0) {
            ASSERT_NE(child->parent()->child(index), nullptr);
            EXPECT_EQ(child->parent()->child(index)->object(), widget);
        }
        for (QAccessibleInterface* holder : Holders(Form())) {
            bool listed = false;
            for (int i = 0; i < holder->childCount(); ++i)
                listed = listed || holder->child(i)->object() == widget;
            if (!listed) {
                EXPECT_EQ(holder->indexOfChild(child), -1) << "a stranger placed in a holder";
            }
        }
    }
}

TEST_F(WindowTest, WithoutAScreenReaderAWrittenResultLeavesNoNotice) {
    // Offscreen, with no accessibility bus, no screen reader is active: a
    // result written meanwhile is no notice one started later would find.
    ASSERT_FALSE(QAccessible::isActive());
    Form().Button1->setFocus(Qt::TabFocusReason);
    Form().Edit3->SetText(QStringLiteral("4"));
    EXPECT_EQ(Of(Form().Edit3)->childCount(), 0);
}

}  // namespace
