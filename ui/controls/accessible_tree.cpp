/*
 * Builds the accessible tree from where controls stand on the screen, where Qt would follow widget
 * parentage. A holder's child count, child and index all come from its Controls(), which is worked
 * out afresh on each call, so they agree only while the widgets stay unchanged. In the other
 * direction, AccessibleParentOf uses the same tests (HolderOf, MessageBoxOfButton) as those lists.
 * The two directions must be changed together, or a control would be listed by one holder and name
 * another as its parent.
 */
#include "ui/controls/accessible_tree.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "ui/controls/client_area.h"
#include "ui/controls/form.h"
#include "ui/controls/group_box.h"

namespace ui {
namespace {

// The windowed controls standing on a surface, in stacking order.
std::vector<QWidget*> ControlsOn(const QWidget* surface) {
    std::vector<QWidget*> controls;
    if (surface)
        for (QWidget* child : surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow()) controls.push_back(child);
    return controls;
}

// The widget itself is in the list too, unless it is a window; without a parent the list is empty.
std::vector<QWidget*> Siblings(const QWidget* widget) { return ControlsOn(widget->parentWidget()); }

// The group box a control stands in: one on the same surface whose
// rectangle holds the control's.
TGroupBox* HolderOf(const QWidget* control) {
    // A group box gets no holder, so one drawn inside another stays a child of the form, and two
    // boxes with equal rectangles cannot hold each other.
    if (qobject_cast<const TGroupBox*>(control)) return nullptr;
    // Touching edges count as inside: a box at x 10 with width 100 covers 10 to 109, so a control
    // at x 20 may be 90 wide; at 91 it reaches 110 and belongs to the form. Where boxes overlap,
    // the first in stacking order wins.
    for (QWidget* sibling : Siblings(control))
        if (auto* box = qobject_cast<TGroupBox*>(sibling);
            box && box->geometry().contains(control->geometry()))
            return box;
    return nullptr;
}

// The form whose client surface the control stands on.
TForm* FormOf(const QWidget* control) {
    auto* form = qobject_cast<TForm*>(control->window());
    return form && control->parentWidget() == form->ClientSurface() ? form : nullptr;
}

}  // namespace

int HolderAccessible::childCount() const { return int(Controls().size()); }

QAccessibleInterface* HolderAccessible::child(int index) const {
    // One list serves both the range check and the access, as a second call could give a different
    // one.
    const std::vector<QWidget*> controls = Controls();
    if (index < 0 || std::size_t(index) >= controls.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(controls[std::size_t(index)]);
}

int HolderAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    const std::vector<QWidget*> controls = Controls();
    const auto found = std::find(controls.begin(), controls.end(), child->object());
    return found == controls.end() ? -1 : int(found - controls.begin());
}

QMessageBox* MessageBoxOfButton(QObject* button) {
    // Both levels above must match, so a push button in another dialog's button row gives null, as
    // does a null object.
    if (!qobject_cast<QPushButton*>(button)) return nullptr;
    auto* row = qobject_cast<QDialogButtonBox*>(button->parent());
    return row ? qobject_cast<QMessageBox*>(row->parent()) : nullptr;
}

QAccessibleInterface* AccessibleParentOf(QWidget* control) {
    // Asked first, because the button's widget parent is the button row, which the tree leaves
    // out.
    if (QMessageBox* box = MessageBoxOfButton(control)) return QAccessible::queryAccessibleInterface(box);
    // Comes before the form: a control inside a box also stands directly on the form's surface and
    // would pass that test as well.
    if (TGroupBox* box = HolderOf(control)) return QAccessible::queryAccessibleInterface(box);
    if (TForm* form = FormOf(control)) return QAccessible::queryAccessibleInterface(form);
    // Reached, among others, by widgets nested inside a control; a widget without a parent hangs
    // under the application.
    QObject* parent = control->parentWidget();
    return QAccessible::queryAccessibleInterface(parent ? parent : qApp);
}

FormAccessible::FormAccessible(TForm* form) : HolderAccessible(form, QAccessible::Window) {}

std::vector<QWidget*> FormAccessible::Controls() const {
    std::vector<QWidget*> controls;
    auto* form = static_cast<TForm*>(widget());
    // Controls inside a group box are left to that box, so that none appears twice.
    for (QWidget* control : ControlsOn(form->ClientSurface()))
        if (!HolderOf(control)) controls.push_back(control);
    // The bars are not on the surface and are added last, so one that appears or vanishes leaves
    // the controls' indices as they were.
    for (QScrollBar* bar :
         {form->ClientArea()->horizontalScrollBar(), form->ClientArea()->verticalScrollBar()})
        if (bar->isVisible()) controls.push_back(bar);
    return controls;
}

GroupBoxAccessible::GroupBoxAccessible(TGroupBox* box) : HolderAccessible(box, QAccessible::Grouping) {}

QAccessibleInterface* GroupBoxAccessible::parent() const { return AccessibleParentOf(widget()); }

std::vector<QWidget*> GroupBoxAccessible::Controls() const {
    std::vector<QWidget*> controls;
    // The box meets itself among its siblings, but HolderOf gives null for a group box, so it
    // never lists itself.
    for (QWidget* sibling : Siblings(widget()))
        if (HolderOf(sibling) == widget()) controls.push_back(sibling);
    return controls;
}

MessageBoxAccessible::MessageBoxAccessible(QMessageBox* box)
    : HolderAccessible(box, QAccessible::AlertMessage) {}

QString MessageBoxAccessible::text(QAccessible::Text t) const {
    // The caption names the box; its message is its value.
    const auto* box = static_cast<QMessageBox*>(widget());
    // Without a caption the message becomes the name as well, so an untitled box is not announced
    // nameless.
    if (t == QAccessible::Name) {
        const QString name = HolderAccessible::text(t);
        return name.isEmpty() ? box->text() : name;
    }
    if (t == QAccessible::Value) return box->text();
    if (t == QAccessible::Help) return box->informativeText();
    return HolderAccessible::text(t);
}

std::vector<QWidget*> MessageBoxAccessible::Controls() const {
    std::vector<QWidget*> controls;
    for (QWidget* child : ControlsOn(widget())) {
        // A child counts as visible only while its ancestors are shown, so a box not yet shown has
        // no children here.
        if (!child->isVisible()) continue;
        if (!qobject_cast<QDialogButtonBox*>(child)) {
            controls.push_back(child);
            continue;
        }
        for (QWidget* button : ControlsOn(child))
            if (button->isVisible() && MessageBoxOfButton(button)) controls.push_back(button);
    }
    return controls;
}

// Takes any QWidget, but the methods below cast it to QPushButton, so the caller must pass one.
ButtonAccessible::ButtonAccessible(QWidget* button) : QAccessibleWidget(button, QAccessible::Button) {}

QAccessibleInterface* ButtonAccessible::parent() const { return AccessibleParentOf(widget()); }

QString ButtonAccessible::text(QAccessible::Text t) const {
    // A name set on the widget wins; otherwise the caption loses its shortcut mark, so "&Close"
    // reads "Close".
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<QPushButton*>(widget())->text().remove(QLatin1Char('&'));
    return QAccessibleWidget::text(t);
}

QAccessible::State ButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    auto* button = static_cast<QPushButton*>(widget());
    state.pressed = button->isDown();
    state.defaultButton = button->isDefault();
    return state;
}

QStringList ButtonAccessible::actionNames() const {
    // Press is listed even for a disabled button; doAction then hands it to the base class without
    // clicking.
    QStringList names{pressAction()};
    names += QAccessibleWidget::actionNames();
    return names;
}

void ButtonAccessible::doAction(const QString& actionName) {
    // The click comes from the event loop, after the answer: a failure box
    // the press opens does not hold up the screen reader's call.
    if (actionName == pressAction() && widget()->isEnabled()) {
        static_cast<QPushButton*>(widget())->animateClick();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

ScrollBarAccessible::ScrollBarAccessible(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

QScrollBar* ScrollBarAccessible::OfClientArea(QObject* object) {
    // A bar of the area itself (in the container the area keeps it in), not on
    // the surface. Asked as the area builds its bars, too: the area is then
    // no ClientArea yet, but already a scroll area on its form.
    auto* bar = qobject_cast<QScrollBar*>(object);
    QWidget* container = bar ? bar->parentWidget() : nullptr;
    auto* area = container ? qobject_cast<QAbstractScrollArea*>(container->parentWidget()) : nullptr;
    return area && qobject_cast<TForm*>(area->parentWidget()) ? bar : nullptr;
}

QScrollBar* ScrollBarAccessible::Bar() const { return static_cast<QScrollBar*>(widget()); }

QAccessibleInterface* ScrollBarAccessible::parent() const {
    // Skips the container and the scroll area, which the tree does not show.
    return QAccessible::queryAccessibleInterface(widget()->window());
}

void* ScrollBarAccessible::interface_cast(QAccessible::InterfaceType t) {
    // The value interface is the second base and lies at another address within the object; the
    // cast must adjust the pointer before it turns into void*.
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QVariant ScrollBarAccessible::currentValue() const { return Bar()->value(); }

// The bar limits the value to its range: with a maximum of 300, 500 scrolls to 300.
void ScrollBarAccessible::setCurrentValue(const QVariant& value) { Bar()->setValue(value.toInt()); }

QVariant ScrollBarAccessible::maximumValue() const { return Bar()->maximum(); }

QVariant ScrollBarAccessible::minimumValue() const { return Bar()->minimum(); }

QVariant ScrollBarAccessible::minimumStepSize() const { return Bar()->singleStep(); }

}  // namespace ui
