// A screen reader reads the control that has the focus, and of the others
// only what it is told. When the program changes a box's text while the
// focus is elsewhere in the window (the result, after a button press), the
// change is told as a notification: an accessible object of the box, role
// notification, named "<box's name> <text>", is shown; Orca speaks a
// notification as it shows. (A changed description or name of the focused
// control, which Orca also speaks, reaches it from Qt 6.4 as an object
// path instead of the text.)
#pragma once

#include <QAccessibleObject>
#include <QObject>
#include <QString>

class QLineEdit;

namespace ui {

// The notice of a box's last change told away from the focus.
class ChangeNotice : public QObject {
    Q_OBJECT
public:
    explicit ChangeNotice(QLineEdit& box);
    QLineEdit& Box() const;
    QString Message() const { return message_; }

private:
    void Tell();
    QString message_;
};

// The notice's accessible interface: a notification, a child of the box.
class ChangeNoticeAccessible : public QAccessibleObject {
public:
    explicit ChangeNoticeAccessible(ChangeNotice* notice);
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;
    QRect rect() const override;
};

// From now on, the box's changes made away from the focus are told.
void AnnounceChangesOf(QLineEdit& box);

}  // namespace ui
