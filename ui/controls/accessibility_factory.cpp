/*
 * Chooses an accessible interface when Qt asks for one, by testing the object's type in turn, and
 * returns null to leave other objects to Qt's own handling. Installing registers this chooser,
 * then starts the guard in front of the AT-SPI bridge. Qt keeps and deletes the interfaces made
 * here.
 */
#include "ui/controls/accessibility_factory.h"

#include <QAccessible>
#include <QMessageBox>
#include <QScrollBar>

#include "ui/controls/accessible_tree.h"
#include "ui/controls/atspi_gate.h"
#include "ui/controls/button.h"
#include "ui/controls/change_announcement.h"
#include "ui/controls/edit.h"
#include "ui/controls/edit_accessible.h"
#include "ui/controls/form.h"
#include "ui/controls/group_box.h"

namespace ui {
namespace {

QAccessibleInterface* MakeInterface(const QString& key, QObject* object) {
    // Asked once per object, first for its own class.
    if (!object || key != QLatin1String(object->metaObject()->className())) return nullptr;
    if (auto* edit = qobject_cast<TEdit*>(object)) return new EditAccessible(edit);
    if (auto* button = qobject_cast<TButton*>(object)) return new ButtonAccessible(button);
    if (auto* notice = qobject_cast<ChangeNotice*>(object)) return new ChangeNoticeAccessible(notice);
    if (auto* box = qobject_cast<TGroupBox*>(object)) return new GroupBoxAccessible(box);
    // A form embedded as a child widget fails the window test and keeps Qt's interface.
    if (auto* form = qobject_cast<TForm*>(object); form && form->isWindow()) return new FormAccessible(form);
    if (auto* box = qobject_cast<QMessageBox*>(object)) return new MessageBoxAccessible(box);
    // The cast holds because MessageBoxOfButton gives non-null only for a QPushButton.
    if (MessageBoxOfButton(object)) return new ButtonAccessible(static_cast<QWidget*>(object));
    if (QScrollBar* bar = ScrollBarAccessible::OfClientArea(object)) return new ScrollBarAccessible(bar);
    return nullptr;
}

}  // namespace

void InstallControlsAccessibility() {
    QAccessible::installFactory(MakeInterface);
    GuardAccessibilityBridge();
}

}  // namespace ui
