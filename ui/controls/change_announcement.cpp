#include "ui/controls/change_announcement.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

namespace ui {
namespace {

void TellThroughFocus(const QLineEdit& box) {
    QWidget* focus = QApplication::focusWidget();
    if (!QAccessible::isActive() || !focus || focus == &box || focus->window() != box.window()) return;
    if (box.text().isEmpty()) return;
    const QString kept = focus->accessibleDescription();
    focus->setAccessibleDescription(box.accessibleName() + QLatin1Char(' ') + box.displayText());
    focus->setAccessibleDescription(kept);
}

}  // namespace

void AnnounceChangesOf(QLineEdit& box) {
    QObject::connect(&box, &QLineEdit::textChanged, &box, [&box] { TellThroughFocus(box); });
}

}  // namespace ui
