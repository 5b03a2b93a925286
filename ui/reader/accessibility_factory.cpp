#include "ui/reader/accessibility_factory.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>

#include "ui/reader/accessible_tree.h"
#include "ui/reader/atspi_gate.h"
#include "ui/controls/button.h"
#include "ui/reader/change_announcement.h"
#include "ui/controls/edit.h"
#include "ui/reader/edit_accessible.h"
#include "ui/reader/focus_first.h"
#include "ui/controls/form.h"
#include "ui/controls/group_box.h"

namespace ui {
namespace {

QAccessibleInterface* MakeInterface(const QString& key, QObject* object) {
    // Asked once per object, first for its own class.
    if (!object || key != QLatin1String(object->metaObject()->className())) return nullptr;
    if (auto* edit = qobject_cast<TEdit*>(object)) {
        AnnounceChangesOf(*edit);
        return new EditAccessible(edit);
    }
    if (auto* button = qobject_cast<TButton*>(object)) return new ButtonAccessible(button);
    if (auto* notice = qobject_cast<ChangeNotice*>(object)) return new ChangeNoticeAccessible(notice);
    if (auto* box = qobject_cast<TGroupBox*>(object)) return new GroupBoxAccessible(box);
    if (auto* form = qobject_cast<TForm*>(object); form && form->isWindow()) return new FormAccessible(form);
    if (auto* box = qobject_cast<QMessageBox*>(object)) return new MessageBoxAccessible(box);
    if (MessageBoxOfButton(object)) return new ButtonAccessible(static_cast<QWidget*>(object));
    if (QScrollBar* bar = ScrollBarAccessible::OfClientArea(object)) return new ScrollBarAccessible(bar);
    return nullptr;
}

// The boxes there are when a screen reader comes get their notices then (Qt
// 6.11 asks for no interface while accessibility is off); a later one, when
// its interface is first asked for.
class AnnounceOnActivation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (!active) return;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* edit = qobject_cast<TEdit*>(widget)) AnnounceChangesOf(*edit);
        }
    }
};

}  // namespace

void InstallControlsAccessibility() {
    QAccessible::installFactory(MakeInterface);
    static AnnounceOnActivation announce_on_activation;
    QAccessible::installActivationObserver(&announce_on_activation);
    GuardAccessibilityBridge();
    FocusFirst::Install();
}

}  // namespace ui
