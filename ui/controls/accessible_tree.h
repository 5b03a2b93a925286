// The accessible tree of a form as its user sees it: the window (a frame)
// holds its controls directly, without the client area's inner levels; a
// group box holds the controls standing inside it on the form, and the form
// its client area's scroll bars while they are shown. Our own interfaces for
// TForm, TGroupBox, TButton and those scroll bars (TEdit's: edit_accessible.h);
// and a message box read as a plain dialog: its buttons are its own children,
// with no unnamed row between.
#pragma once

#include <QAccessibleWidget>
#include <vector>

class QMessageBox;
class QScrollBar;
class QWidget;

namespace ui {

class TForm;
class TGroupBox;

// The accessible parent of a control: the group box it stands in, or its
// form; a message box's button: the box; for any other widget, its
// parent's interface as Qt gives it.
QAccessibleInterface* AccessibleParentOf(QWidget* control);

// The message box whose button row holds `button`, else null.
QMessageBox* MessageBoxOfButton(QObject* button);

// A widget whose accessible children are the controls it holds in the
// user's eyes, not its children as widgets.
class HolderAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    virtual std::vector<QWidget*> Controls() const = 0;
};

// A window of the program (role frame) holding its controls, then the
// client area's shown scroll bars.
class FormAccessible : public HolderAccessible {
public:
    explicit FormAccessible(TForm* form);

private:
    std::vector<QWidget*> Controls() const override;
};

// A captioned frame (role panel) holding the controls inside it.
class GroupBoxAccessible : public HolderAccessible {
public:
    explicit GroupBoxAccessible(TGroupBox* box);
    QAccessibleInterface* parent() const override;

private:
    std::vector<QWidget*> Controls() const override;
};

// A message box (role alert) holding its labels and, in the place of its
// button row, the row's buttons.
class MessageBoxAccessible : public HolderAccessible {
public:
    explicit MessageBoxAccessible(QMessageBox* box);
    QString text(QAccessible::Text t) const override;

private:
    std::vector<QWidget*> Controls() const override;
};

// A push button (ours, or a message box's) that is pressed (as a click) and
// controls nothing the tree holds: its handler's receiver is not a relation.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QWidget* button);
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

// A scroll bar of a form's client area, a child of the form, with its value
// and range; setting the value scrolls.
class ScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ScrollBarAccessible(QScrollBar* bar);
    // The bar if it is one of a form's client area, else null.
    static QScrollBar* OfClientArea(QObject* object);

    QAccessibleInterface* parent() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleValueInterface
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QScrollBar* Bar() const;
};

}  // namespace ui
