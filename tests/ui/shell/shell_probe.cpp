// A small program built like simplecalc (the same five calls) whose form
// and surroundings are chosen by its first argument, so the tests can watch
// how the process ends:
//   close     the form closes itself as a window manager would close it
//   wait      prints "shown" and waits (for a signal)
//   quit      the session manager's end: a quit event to the application
//   qtexit    Qt ends the loop with a code of its own (3), as it does when
//             the display's connection breaks
//   fatal     the form's construction throws
//   late      closes like "close", then an exception outside any event
//   exit      calls exit() once shown, and a failure comes while exit() runs
//   start     only the start-up (to see it fail without a display)
// Whatever happens is printed to standard output, one line each.
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "calc/calc.h"
#include "ui/shell/application.h"
#include "ui/shell/startup.h"

namespace {

std::string mode;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class ProbeForm;
ProbeForm* Form1 = nullptr;

class ProbeForm : public QWidget {
public:
    ProbeForm() {
        Say(std::string("variable set before construction: ") +
            (static_cast<void*>(Form1) == static_cast<void*>(this) ? "yes" : "no"));
        if (mode == "fatal") throw calc::EConvertError("'x' is not a valid floating point value");
        resize(160, 100);
    }
    ~ProbeForm() override { Say("form destroyed"); }

protected:
    void showEvent(QShowEvent*) override {
        Say("shown");
        if (mode == "close" || mode == "late")
            QTimer::singleShot(0, this, [this] { windowHandle()->close(); });
        if (mode == "exit") QTimer::singleShot(0, [] { std::exit(0); });
        if (mode == "qtexit") QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
        if (mode == "quit")
            QTimer::singleShot(0, qApp, [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
    }
};

// Reports the first modal box and clicks its OK button.
void AnswerBoxes() {
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            Say("no box");
            return;
        }
        Say("box caption: " + box->windowTitle().toStdString());
        Say("box icon: " + std::string(box->icon() == QMessageBox::Critical ? "stop" : "other"));
        Say("box buttons: " + std::to_string(box->buttons().size()));
        Say(std::string("variable cleared: ") + (Form1 == nullptr ? "yes" : "no"));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
}

}  // namespace

int main(int argc, char** argv) {
    mode = argc > 1 ? argv[1] : "";
    // Registered before the application object exists, so run after what
    // exit() undoes of it: an exception no one can catch.
    if (mode == "exit") std::atexit([] { throw std::runtime_error("failure while exiting"); });
    ui::StartProcess(1, argv);  // the mode is for the probe, not a program option
    if (mode == "start") return 0;
    QObject::connect(Application, &QObject::destroyed, [] { Say("application destroyed"); });
    Application->Initialize();
    if (mode == "fatal") AnswerBoxes();
    Application->CreateMainWindow(Form1);
    Application->RunEventLoop();
    if (mode == "late") {
        throw std::runtime_error("late failure");
    }
    Application->EndProgram();
}
