#include "ui/shell/startup.h"

#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "ui/desktop/platform_choice.h"
#include "ui/shell/application.h"
#include "ui/shell/command_line.h"
#include "ui/shell/failure_report.h"
#include "ui/shell/title.h"

namespace ui {
namespace {

// Qt ends with abort() and a page of advice when its platform cannot start,
// typically because no X server or Wayland compositor answers. While the
// application object is built its messages are held back; on that fatal
// one the program says what is missing in one line and ends with code 1.
struct HeldMessage {
    QtMsgType type;
    QString text;
    QByteArray file;
    int line;
    QByteArray function, category;
};

QList<HeldMessage>* held_messages = nullptr;
QtMessageHandler previous_handler = nullptr;

std::string DisplayOf(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value ? std::string(variable) + "=" + value : std::string(variable) + " unset";
}

// Debian's package of Qt's Wayland plugin, which a Wayland-only desktop
// needs and the program only recommends.
constexpr char kWaylandPluginPackage[] = "qt6-wayland";

// When Wayland is the platform (asked for, or chosen because only a Wayland
// compositor answers) and Qt could not find its plugin for it, says which
// package brings it, in one line, and ends with code 1.
void ExitIfWaylandPluginMissing() {
    const bool wayland_wanted =
        qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("wayland")) ||
        WaylandCompositorAnswers(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"));
    if (!wayland_wanted) return;
    const QString missing = QStringLiteral("Could not find the Qt platform plugin \"wayland\"");
    for (const HeldMessage& held : *held_messages) {
        if (held.category != "qt.qpa.plugin" || !held.text.startsWith(missing)) continue;
        const std::string line = std::string(FileNameOf(ExecutablePath())) +
                                 ": cannot open a window on Wayland: Qt's Wayland plugin is missing; "
                                 "install the package " + kWaylandPluginPackage + " (" +
                                 DisplayOf("DISPLAY") + ", " + DisplayOf("WAYLAND_DISPLAY") + ")\n";
        [[maybe_unused]] ssize_t n = write(STDERR_FILENO, line.data(), line.size());
        std::_Exit(1);
    }
}

void HoldPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        ExitIfWaylandPluginMissing();
        std::string cause;
        for (const HeldMessage& held : *held_messages)
            if (cause.empty() && held.category.startsWith("qt.qpa")) cause = held.text.toStdString();
        if (cause.empty()) cause = text.section(QLatin1Char('\n'), 0, 0).toStdString();
        std::string line = std::string(FileNameOf(ExecutablePath())) +
                           ": no display: no X server or Wayland compositor reachable (" +
                           DisplayOf("DISPLAY") + ", " + DisplayOf("WAYLAND_DISPLAY") +
                           "; " + cause + ")\n";
        [[maybe_unused]] ssize_t n = write(STDERR_FILENO, line.data(), line.size());
        std::_Exit(1);
    }
    HeldMessage held{type, text, context.file, context.line, context.function, context.category};
    held_messages->append(held);
}

// Installed as the std::terminate handler: anything that escapes outside the
// guarded event processing ends through ReportFatalFailure.
[[noreturn]] void LastResortFailureHandler() {
    Failure failure = DescribeCurrentException();
    if (failure.class_name.empty()) failure = {"Exception", "Abnormal program termination"};
    ReportFatalFailure(failure, CodeAddress());
}

void ReleaseHeldMessages() {
    qInstallMessageHandler(previous_handler);
    for (HeldMessage& held : *held_messages) {
        QMessageLogContext context(held.file.constData(), held.line, held.function.constData(),
                                   held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    delete held_messages;
    held_messages = nullptr;
}

}  // namespace

void StartProcess(int argc, char** argv) {
    ReadCommandLine(argc, argv);
    // The application object keeps the command line for its whole life, with
    // a place for the program's name even when argv is empty.
    static int qt_argc = std::max(argc, 1);
    static std::vector<char*> qt_argv(argv, argv + qt_argc);  // argv[argc] is null
    qt_argv.push_back(nullptr);

    std::set_terminate(LastResortFailureHandler);
    calc::LoadDecimalSeparator();

    held_messages = new QList<HeldMessage>;
    previous_handler = qInstallMessageHandler(HoldPlatformMessages);
    new TApplication(qt_argc, qt_argv.data());
    ReleaseHeldMessages();
}

}  // namespace ui
