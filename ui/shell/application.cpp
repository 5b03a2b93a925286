#include "ui/shell/application.h"

#include <QCloseEvent>
#include <QWidget>
#include <cstdlib>
#include <span>
#include <string>

#include "calc/calc.h"
#include "ui/desktop/color_scheme.h"
#include "ui/desktop/desktop_theme.h"
#include "ui/desktop/platform_choice.h"
#include "ui/desktop/session_bus.h"
#include "ui/desktop/session_manager.h"
#include "ui/desktop/translations.h"
#include "ui/shell/application_accessible.h"
#include "ui/shell/main_icon.h"
#include "ui/shell/show_request.h"
#include "ui/shell/termination_signals.h"
#include "ui/shell/title.h"

ui::TApplication* Application = nullptr;

namespace ui {

int TApplication::exit_code_ = 0;

namespace {

// QApplication keeps references to its argument count and vector for its
// whole life. Without a command line: one argument, the program's name.
int no_argc = 1;
char* no_argv[] = {nullptr, nullptr};
std::string qt_program_name;
QString derived_title;
bool platform_chosen = false;  // QT_QPA_PLATFORM set here for the construction only
bool exiting = false;          // exit() has begun: static objects are being destroyed

void MarkExiting() { exiting = true; }

// Runs before the QApplication base is constructed; puts the title in
// argv[0].
int& PrepareQt(int& argc, char** argv) {
    // Geometry is in device pixels at every density; the window scales
    // itself from the screen's pixels per inch.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Nothing of the GTK theme plugin is used, and it doubles the start.
    PreferBuiltInDesktopTheme();
    // The bus is asked first, so that its answer comes while the rest is
    // done; the session manager meanwhile.
    ConnectSessionBusAside();
    LeaveSilentSessionManager();

    // The title follows the character set of the user's locale, which Qt
    // has not yet made the process's own.
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    locale_t previous = user ? uselocale(user) : static_cast<locale_t>(0);
    qt_program_name = DeriveTitle(ExecutablePath());
    derived_title = DecodeLocalText(qt_program_name);
    if (user) {
        uselocale(previous);
        freelocale(user);
    }
    argv[0] = qt_program_name.data();

    // X where an X server answers, native Wayland only where none does; a
    // platform the user names, in QT_QPA_PLATFORM or with -platform, wins.
    if (const auto platform = ChoosePlatform(CurrentDisplays(), std::span(argv, std::size_t(argc)))) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platform));
        platform_chosen = true;
    }
    // Qt connects to both in the construction, and would wait there for a
    // silent one without a limit.
    SettleSessionBus();
    return argc;
}

}  // namespace

TApplication::TApplication() : TApplication(no_argc, no_argv) {}

TApplication::TApplication(int& argc, char** argv)
    : QApplication(PrepareQt(argc, argv), argv), title_(derived_title) {
    RestoreDesktopEnvironment();
    if (platform_chosen) qunsetenv("QT_QPA_PLATFORM");  // programs started later choose their own
    ::Application = this;
    // Qt names a window with an empty caption after the application and
    // appends the display name to every caption when one is set: with the
    // name equal to the title and no display name, captions stay exactly
    // as given (an empty title gives an empty name, so empty captions stay
    // empty).
    setApplicationName(title_);
    setDesktopFileName(QStringLiteral("io.github.simplecalc.SimpleCalc"));
    setWindowIcon(LoadMainIcon());
    InstallAccessibility();
    LoadQtTranslations();
    setQuitOnLastWindowClosed(false);  // the main window's close decides

    termination_signals_ = new TerminationSignals(this);
    connect(termination_signals_, &TerminationSignals::Received, this, &TApplication::RequestTermination);

    // From here on an exit(), ours or the toolkit's (it calls exit(1) when
    // the display's connection breaks), is known as such: the objects the
    // report would need are going.
    [[maybe_unused]] static const int exit_watched = std::atexit(MarkExiting);
}

TApplication::~TApplication() {
    DestroyForms();
    if (::Application == this) ::Application = nullptr;
}

QString TApplication::Caption() const { return CaptionOf(title_); }

void TApplication::AdoptForm(QWidget* form) {
    forms_.append(form);
    if (main_window_) return;
    main_window_ = form;
    // The desktop's taskbar entry is the main window's: let it carry the
    // title as its icon name, beside the caption the window sets itself.
    form->setWindowIconText(title_);
    form->winId();  // the native window exists from now on
}

void TApplication::RunEventLoop() {
    if (main_window_) {
        FollowDesktopColorScheme(*main_window_);
        switch (ShowStateFor(LauncherShowRequest())) {
            case ShowState::Maximized: main_window_->showMaximized(); break;
            case ShowState::Minimized: main_window_->showMinimized(); break;
            case ShowState::AsLayout: main_window_->show(); break;
        }
    }
    // Qt ends the loop with a code of its own where it cannot go on (Qt 6.11
    // with 1 when the display's connection breaks): that is the program's.
    SetExitCode(exec());
}

void TApplication::RequestTermination() {
    termination_requested_ = true;
    exit(0);
}

void TApplication::DestroyForms() {
    main_window_ = nullptr;
    for (const QPointer<QWidget>& form : forms_) {
        if (!form) continue;
        form->hide();
        delete form.data();
    }
    forms_.clear();
}

void TApplication::EndProgram() {
    static bool ending = false;
    if (ending) std::_Exit(exit_code_);  // a failure while ending: just go
    ending = true;
    delete ::Application;  // frees the forms first, then the shell
    std::exit(exit_code_);
}

void ReportFatalFailure(const Failure& failure, std::uintptr_t address) {
    // A box needs the display, so the application object; once the event
    // loop has been told to end, no event loop runs any more, so no box; and
    // none while exit() runs, which may be because the display is gone.
    const bool can_show_box = !exiting && qobject_cast<QApplication*>(QCoreApplication::instance()) &&
                              !(Application && Application->TerminationRequested());
    ShowFatalFailure(failure, address, can_show_box);
    if (exiting) std::_Exit(1);  // exit() must not begin a second time
    TApplication::SetExitCode(1);
    TApplication::EndProgram();
}

void TApplication::KeepFailure(Failure failure) {
    if (!Application) ReportFatalFailure(failure, CodeAddress());
    // Of two failures in one event's processing, the first is reported.
    if (!Application->kept_failure_) Application->kept_failure_ = std::move(failure);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    if (receiver == this) {
        // The regional settings changed: the decimal separator is read afresh
        // before anyone else sees the notice.
        if (event->type() == QEvent::LocaleChange) calc::RefreshDecimalSeparator();
        // The session's end: Qt turns the session manager's "die" into a
        // quit event, which ends the loop as a termination request does.
        // There is nothing to save, so a save request is simply granted.
        if (event->type() == QEvent::Quit) {
            RequestTermination();
            return true;
        }
    }

    bool result = false;
    bool failed = false;
    Failure failure;
    try {
        result = QApplication::notify(receiver, event);
    } catch (...) {
        failed = true;
        failure = DescribeCurrentException();
    }
    if (!failed && kept_failure_) {  // a guarded handler failed during this event
        failed = true;
        failure = std::move(*kept_failure_);
        kept_failure_.reset();
    }
    if (failed) {
        // A failure that left an exit() (an atexit handler's) ends the
        // process: the loop does not go on.
        if (exiting) ReportFatalFailure(failure, CodeAddress());
        // The processing of this event ends here; the loop goes on.
        ReportFailure(failure, Caption());
        return true;
    }
    if (event->type() == QEvent::Close && receiver == main_window_ && event->isAccepted())
        RequestTermination();
    return result;
}

}  // namespace ui
