// Looks at the failure box from inside its own event loop and dismisses it
// with a click on its OK button.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// From construction on, every turn of the event loop (the box's own loop
// included) looks for a modal QMessageBox, at most `tries` times. The first
// one found is inspected and dismissed with a click on OK. Stops looking
// when it goes out of scope.
class BoxWatch {
public:
    explicit BoxWatch(std::function<void(QMessageBox&)> inspect = {}, int tries = 200)
        : inspect_(std::move(inspect)), tries_(tries) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

    bool Seen() const { return seen_; }
    int MessageBoxes() const { return message_boxes_; }  // visible when seen

private:
    void Look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (--tries_ <= 0) timer_.stop();
            return;
        }
        timer_.stop();
        seen_ = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++message_boxes_;
        if (inspect_) inspect_(*box);
        QPointer<QMessageBox> alive = box;
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) QTest::mouseClick(ok, Qt::LeftButton);
        if (alive && alive->isVisible()) alive->done(0);  // never leave a test hanging
    }

    std::function<void(QMessageBox&)> inspect_;
    int tries_;
    QTimer timer_;
    bool seen_ = false;
    int message_boxes_ = 0;
};
