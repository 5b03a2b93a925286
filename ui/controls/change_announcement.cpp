/*
 * Tells assistive technology of text set in a box that lacks the focus. AnnounceChangesOf gives
 * the box a ChangeNotice, which it owns as parent; TellChangeOf finds that notice, and does
 * nothing for a box without one. Tell stores the message and sends the events, while the
 * accessible interface reads message and state from the notice whenever asked.
 */
#include "ui/controls/change_announcement.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

namespace ui {

ChangeNotice::ChangeNotice(QLineEdit& box) : QObject(&box) {
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (showing_) Show(false);
    });
}

QLineEdit& ChangeNotice::Box() const { return *static_cast<QLineEdit*>(parent()); }

void ChangeNotice::Tell() {
    const QLineEdit& box = Box();
    QWidget* focus = QApplication::focusWidget();
    if (!QAccessible::isActive() || !focus || focus == &box || focus->window() != box.window()) return;
    if (box.text().isEmpty()) return;
    // Uses the text as displayed, so a masked box does not give away its content.
    message_ = box.accessibleName() + QLatin1Char(' ') + box.displayText();
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    Show(true);
}

void ChangeNotice::Show(bool showing) {
    // Set before the event goes out, since a listener may ask for state and rectangle while
    // handling it.
    showing_ = showing;
    QAccessibleEvent event(this, showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
}

ChangeNoticeAccessible::ChangeNoticeAccessible(ChangeNotice* notice) : QAccessibleObject(notice) {}

QAccessibleInterface* ChangeNoticeAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(&Notice()->Box());
}

QString ChangeNoticeAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? Notice()->Message() : QString();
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
