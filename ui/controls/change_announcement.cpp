#include "ui/controls/change_announcement.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace ui {

ChangeNotice::ChangeNotice(QLineEdit& box) : QObject(&box) {}

QLineEdit& ChangeNotice::Box() const { return *static_cast<QLineEdit*>(parent()); }

void ChangeNotice::Tell() {
    const QLineEdit& box = Box();
    QWidget* focus = QApplication::focusWidget();
    if (!QAccessible::isActive() || !focus || focus == &box || focus->window() != box.window()) return;
    if (box.text().isEmpty()) return;
    message_ = box.accessibleName() + QLatin1Char(' ') + box.displayText();
    ++told_;
    Show(true);
}

void ChangeNotice::Read() {
    if (!showing_) return;
    QTimer::singleShot(0, this, [this, told = told_] {
        if (told == told_) Show(false);
    });
}

void ChangeNotice::Show(bool showing) {
    showing_ = showing;
    QAccessibleEvent event(this, showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
}

ChangeNoticeAccessible::ChangeNoticeAccessible(ChangeNotice* notice) : QAccessibleObject(notice) {}

QAccessibleInterface* ChangeNoticeAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(&Notice()->Box());
}

QString ChangeNoticeAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) return {};
    Notice()->Read();
    return Notice()->Message();
}

QAccessible::State ChangeNoticeAccessible::state() const {
    QAccessible::State state;
    state.invisible = !Notice()->Showing();
    return state;
}

QRect ChangeNoticeAccessible::rect() const {
    if (!Notice()->Showing()) return {};
    const QLineEdit& box = Notice()->Box();
    return QRect(box.mapToGlobal(QPoint(0, 0)), box.size());
}

void AnnounceChangesOf(QLineEdit& box) { new ChangeNotice(box); }

void TellChangeOf(QLineEdit& box) {
    if (auto* notice = box.findChild<ChangeNotice*>(QString(), Qt::FindDirectChildrenOnly)) notice->Tell();
}

}  // namespace ui
