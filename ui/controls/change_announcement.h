// A screen reader reads the control that has the focus, and of the others
// only what it is told. When the program sets a box's text while the focus
// is elsewhere in the window (the result, after a button press), the text is
// told as a notification: an accessible object of the box, role
// notification, named "<box's name> <text>", is shown; Orca speaks a
// notification as it shows. Every setting is told, also one that leaves the
// text as it was, so that a press can be told from nothing happening. Its
// new name is told before it shows (Orca 48 and later keep names). Once the
// focus moves on, the notice is hidden again, so that it neither stands over
// the box for a hit test nor is read twice in a review of the window; not
// sooner, as Orca 48 and later drop a showing event, still queued, that a
// newer one of the same object follows. (A changed description or name of the focused control, which Orca
// also speaks, reaches it from Qt 6.4 as an object path instead of the text.)
#pragma once

#include <QAccessibleObject>
#include <QObject>
#include <QString>

class QLineEdit;

namespace ui {

// The notice of the box's text last set away from the focus.
class ChangeNotice : public QObject {
    Q_OBJECT
public:
    explicit ChangeNotice(QLineEdit& box);
    QLineEdit& Box() const;
    QString Message() const { return message_; }
    bool Showing() const { return showing_; }
    // The box's text told, where the focus is elsewhere in its window.
    void Tell();

private:
    void Show(bool showing);
    QString message_;
    bool showing_ = false;
};

// The notice's accessible interface: a notification, a child of the box,
// over the box while it shows.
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

private:
    ChangeNotice* Notice() const { return static_cast<ChangeNotice*>(object()); }
};

// From now on, the box's text as the program sets it is told (TellChangeOf).
void AnnounceChangesOf(QLineEdit& box);
// The program has set the box's text, changed or not.
void TellChangeOf(QLineEdit& box);

}  // namespace ui
