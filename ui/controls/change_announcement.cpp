/*
 * Tells a screen reader about text that changes in a box without the focus. A ChangeNotice listens
 * to its box, composes a message and raises a show event; ChangeNoticeAccessible then answers from
 * that message.
 */
#include "ui/controls/change_announcement.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

namespace ui {

ChangeNotice::ChangeNotice(QLineEdit& box) : QObject(&box) {
    connect(&box, &QLineEdit::textChanged, this, &ChangeNotice::Tell);
}

// The cast relies on the notice keeping the box as its parent.
QLineEdit& ChangeNotice::Box() const { return *static_cast<QLineEdit*>(parent()); }

void ChangeNotice::Tell() {
    const QLineEdit& box = Box();
    QWidget* focus = QApplication::focusWidget();
    if (!QAccessible::isActive() || !focus || focus == &box || focus->window() != box.window()) return;
    if (box.text().isEmpty()) return;
    // Set before the event goes out, because the name is read from it. displayText() gives what
    // the box shows, so masked input stays masked.
    message_ = box.accessibleName() + QLatin1Char(' ') + box.displayText();
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

ChangeNoticeAccessible::ChangeNoticeAccessible(ChangeNotice* notice) : QAccessibleObject(notice) {}

QAccessibleInterface* ChangeNoticeAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(&static_cast<ChangeNotice*>(object())->Box());
}

QString ChangeNoticeAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? static_cast<ChangeNotice*>(object())->Message() : QString();
}

QAccessible::State ChangeNoticeAccessible::state() const {
    QAccessible::State state;
    // Invisible until the first message; clearing the box later leaves the last one in place.
    state.invisible = static_cast<ChangeNotice*>(object())->Message().isEmpty();
    return state;
}

QRect ChangeNoticeAccessible::rect() const {
    const QLineEdit& box = static_cast<ChangeNotice*>(object())->Box();
    return QRect(box.mapToGlobal(QPoint(0, 0)), box.size());
}

// The box owns the notice and deletes it. A second call for the same box would announce each
// change twice.
void AnnounceChangesOf(QLineEdit& box) { new ChangeNotice(box); }

}  // namespace ui
