#include "ui/shell/startup.h"

#include <unistd.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.h"
#include "ui/desktop/platform_choice.h"
#include "ui/shell/application.h"
#include "ui/shell/command_line.h"
#include "ui/shell/failure_report.h"
#include "ui/shell/standard_descriptors.h"
#include "ui/shell/title.h"

namespace ui {
namespace {

// Qt ends with abort() and a page of advice when its platform cannot start,
// typically because no X server or Wayland compositor answers. While the
// application object is built its messages are held back; on that fatal
// one the program says in one line what failed and ends with code 1.
struct HeldMessage {
    QtMsgType type;
    QString text;
    QByteArray file;
    int line;
    QByteArray function, category;
};

QList<HeldMessage>* held_messages = nullptr;
QtMessageHandler previous_handler = nullptr;

// What failed, as the line's headline says it.
enum class PlatformFault {
    NoDisplay,        // the platform found no display to connect to
    UnknownPlatform,  // no platform plugin of the name asked for
    NotStarted,       // the platform failed otherwise
};

// Qt's own words for each fault, in the messages before the fatal one.
struct FaultSign {
    const char* words;
    PlatformFault fault;
};
constexpr FaultSign kFaultSigns[] = {
    {"could not connect to display", PlatformFault::NoDisplay},  // xcb
    {"Failed to create wl_display", PlatformFault::NoDisplay},   // wayland
    {"Could not find the Qt platform plugin", PlatformFault::UnknownPlatform},
};

[[gnu::cold]] const FaultSign* SignIn(const QString& text) {
    for (const FaultSign& sign : kFaultSigns)
        if (text.contains(QLatin1String(sign.words))) return &sign;
    return nullptr;
}

[[gnu::cold]] std::string DisplayOf(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value ? std::string(variable) + "=" + value : std::string(variable) + " unset";
}

// Debian's package of Qt's Wayland plugin, which a Wayland-only desktop
// needs and the program only recommends.
constexpr char kWaylandPluginPackage[] = "qt6-wayland";

// Whether Wayland is the platform: asked for, or chosen because only a
// Wayland compositor answers.
[[gnu::cold]] bool WaylandWanted() {
    return qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("wayland")) ||
           WaylandCompositorAnswers(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"));
}

// What failed when the platform did not start, from the held messages and
// the fatal one: the fault the first telling message shows, with that
// message; else the platform's first message, else the fatal one's first
// line.
[[gnu::cold]] std::string PlatformFailure(const QString& fatal) {
    PlatformFault fault = PlatformFault::NotStarted;
    std::string cause;
    for (const HeldMessage& held : *held_messages) {
        if (const FaultSign* sign = SignIn(held.text)) {
            fault = sign->fault;
            cause = held.text.toStdString();
            break;
        }
        if (cause.empty() && held.category.startsWith("qt.qpa")) cause = held.text.toStdString();
    }
    if (cause.empty()) cause = fatal.section(QLatin1Char('\n'), 0, 0).toStdString();

    switch (fault) {
        case PlatformFault::NoDisplay:
            return "no display: no X server or Wayland compositor reachable (" + DisplayOf("DISPLAY") + ", " +
                   DisplayOf("WAYLAND_DISPLAY") + "; " + cause + ")";
        case PlatformFault::UnknownPlatform: {
            // Where Wayland is wanted and its plugin is not installed: which
            // package brings it.
            if (cause.starts_with("Could not find the Qt platform plugin \"wayland\"") && WaylandWanted())
                return std::string(
                           "cannot open a window on Wayland: Qt's Wayland plugin is missing; "
                           "install the package ") +
                       kWaylandPluginPackage + " (" + DisplayOf("DISPLAY") + ", " +
                       DisplayOf("WAYLAND_DISPLAY") + ")";
            const QString list = QStringLiteral("Available platform plugins are: ");
            const qsizetype at = fatal.indexOf(list);
            if (at >= 0) {
                QString available = fatal.mid(at + list.size()).section(QLatin1Char('\n'), 0, 0);
                if (available.endsWith(QLatin1Char('.'))) available.chop(1);
                cause += " (available: " + available.toStdString() + ")";
            }
            return "unknown platform: " + cause;
        }
        case PlatformFault::NotStarted: break;
    }
    return "the platform did not start: " + cause;
}

// The start's end without a window: one line, exit code 1, nothing of the
// toolkit's taken down (it may be half built).
[[noreturn, gnu::cold]] void EndStart(const std::string& failure) {
    const std::string line = std::string(FileNameOf(ExecutablePath())) + ": " + failure + "\n";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, line.data(), line.size());
    std::_Exit(1);
}

[[gnu::cold]] void HoldPlatformMessages(QtMsgType type, const QMessageLogContext& context,
                                        const QString& text) {
    if (type == QtFatalMsg) EndStart(PlatformFailure(text));
    HeldMessage held{type, text, context.file, context.line, context.function, context.category};
    held_messages->append(held);
}

// Installed as the std::terminate handler: anything that escapes outside the
// guarded event processing ends through ReportFatalFailure.
[[noreturn, gnu::cold]] void LastResortFailureHandler() {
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
    OpenClosedStandardDescriptors();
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
    // A platform can start without a screen (linuxfb without its frame
    // buffer): no window could be shown on it.
    if (!QGuiApplication::primaryScreen())
        EndStart("no screen on the " + QGuiApplication::platformName().toStdString() + " platform");
    ReleaseHeldMessages();
}

}  // namespace ui
