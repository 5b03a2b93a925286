// TApplication: the one application object. It holds the title and icon,
// owns the main window, runs the event loop and guards the processing of
// every event, so a failure in a handler reaches the failure box instead of
// leaving into Qt. Handlers that Qt calls (slots, event handlers) run through
// Guarded, so that their failure never unwinds through Qt's own frames.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/shell/failure_report.h"

namespace ui {

class TerminationSignals;

// The last-resort report: the text on standard error and, when the program
// has its application object (so a display), in a box captioned
// "Application Error"; then the program ends with exit code 1.
[[noreturn, gnu::cold]] void ReportFatalFailure(const Failure& failure, std::uintptr_t address);

class TApplication : public QApplication {
    Q_OBJECT
public:
    // As QApplication: Qt takes its own options out of argc and argv, which
    // must outlive the object (argc at least 1). argv[0] is replaced by the
    // title, after which Qt names the program and its windows' class.
    TApplication(int& argc, char** argv);
    // No command line: Qt sees only the title as the program's name.
    TApplication();
    ~TApplication() override;

    // The initialisation step of the start-up sequence: no start-up hook is
    // installed, so it does nothing.
    void Initialize() {}

    // Creates a form of class Form (any default-constructible QWidget); the
    // first one created becomes the main window. The variable points at the
    // form's storage before construction begins, and is cleared again if the
    // construction fails, which ends the program through ReportFatalFailure.
    template <class Form>
    void CreateMainWindow(Form*& variable);

    // Shows the main window and processes events until RequestTermination,
    // or until Qt ends the loop itself; the loop's exit code becomes the one
    // EndProgram ends with.
    void RunEventLoop();

    // Ends the event loop (every nested one too) with exit code 0. Closing
    // the main window, SIGTERM, SIGHUP, SIGINT and the session manager's
    // quit all come here.
    void RequestTermination();
    bool TerminationRequested() const { return termination_requested_; }

    // Destroys the windows and the application object and ends the process
    // with the exit code. Safe without an application object.
    [[noreturn]] static void EndProgram();
    static void SetExitCode(int code) { exit_code_ = code; }

    const QString& Title() const { return title_; }
    QString Caption() const;  // the title as a caption shows it
    QWidget* MainWindow() const { return main_window_; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs `handler`, code that Qt calls: a failure that escapes it is kept,
    // and notify() reports it in the failure box once Qt has finished with
    // the event in whose processing it happened. An exception must not
    // unwind through Qt's frames: Qt does not allow for it, and on 32-bit ARM
    // its libraries carry no unwind tables, so the program would end there.
    // Without an application object, the last-resort report ends the program.
    template <class Handler>
    static void Guarded(Handler&& handler) noexcept;

private:
    [[gnu::cold]] static void KeepFailure(Failure failure);

    void AdoptForm(QWidget* form);
    void DestroyForms();

    QString title_;
    QWidget* main_window_ = nullptr;
    QList<QPointer<QWidget>> forms_;  // owned; freed by EndProgram
    TerminationSignals* termination_signals_ = nullptr;
    bool termination_requested_ = false;
    std::optional<Failure> kept_failure_;  // from a guarded handler, not yet reported
    static int exit_code_;
};

template <class Handler>
void TApplication::Guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        KeepFailure(DescribeCurrentException());
    }
}

template <class Form>
void TApplication::CreateMainWindow(Form*& variable) {
    static_assert(std::is_base_of_v<QWidget, Form> && std::is_default_constructible_v<Form>,
                  "a form is a default-constructible QWidget");
    static_assert(alignof(Form) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    void* storage = ::operator new(sizeof(Form));
    variable = static_cast<Form*>(storage);
    try {
        ::new (storage) Form();
    } catch (...) {
        variable = nullptr;
        ::operator delete(storage);
        Failure failure = DescribeCurrentException();
        ReportFatalFailure(failure, CodeAddress());
    }
    AdoptForm(variable);
}

}  // namespace ui

// The application object, as the program's code names it.
extern ui::TApplication* Application;
