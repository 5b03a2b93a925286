#include "ui/shell/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace ui {
namespace {

constexpr char kProgram[] = "simplecalc";
constexpr char kVersion[] = SIMPLECALC_VERSION;  // the project's version, from CMake

constexpr char kHelp[] =
    "Usage: simplecalc [options]\n"
    "A desktop calculator for two operands, in x87 extended precision.\n"
    "\n"
    "Options:\n"
    "  -h, --help                 Displays help on commandline options.\n"
    "  -v, --version              Displays version information.\n"
    "\n"
    "Qt's options, as in every Qt program, among them:\n"
    "  -platform <name>[:<opts>]  The platform plugin, e.g. xcb or offscreen.\n"
    "  -display <display>         The X display to show the window on (xcb).\n";

// What follows a Qt option's name, as Qt's application object reads it.
enum class QtValue {
    None,          // -reverse
    Next,          // -platform xcb
    NextOrJoined,  // -style fusion, -style=fusion
};

struct QtOption {
    std::string_view name;
    QtValue value;
};

// The options Qt's application object takes out of the command line.
constexpr QtOption kQtOptions[] = {
    // QGuiApplication
    {"platform", QtValue::Next},
    {"platformpluginpath", QtValue::Next},
    {"platformtheme", QtValue::Next},
    {"plugin", QtValue::Next},
    {"qwindowgeometry", QtValue::Next},
    {"qwindowicon", QtValue::Next},
    {"qwindowtitle", QtValue::Next},
    {"session", QtValue::Next},
    {"reverse", QtValue::None},
    {"qmljsdebugger", QtValue::NextOrJoined},
    // QApplication
    {"style", QtValue::NextOrJoined},
    {"stylesheet", QtValue::NextOrJoined},
    {"widgetcount", QtValue::None},
    // the X11 platform (xcb)
    {"display", QtValue::Next},
    {"geometry", QtValue::Next},
    {"title", QtValue::Next},
    {"icon", QtValue::Next},
    {"name", QtValue::Next},
    {"visual", QtValue::Next},
    {"nograb", QtValue::None},
    {"dograb", QtValue::None},
};

// The Qt option `arg` is, with one or two dashes, or nullptr. `joined` tells
// whether its value is part of it (-style=fusion).
const QtOption* QtOptionOf(std::string_view arg, bool& joined) {
    if (arg.starts_with("--")) arg.remove_prefix(1);
    if (!arg.starts_with('-')) return nullptr;
    arg.remove_prefix(1);
    for (const QtOption& option : kQtOptions) {
        if (arg == option.name) {
            joined = false;
            return &option;
        }
        if (option.value == QtValue::NextOrJoined && arg.starts_with(option.name) &&
            arg.substr(option.name.size()).starts_with('=')) {
            joined = true;
            return &option;
        }
    }
    return nullptr;
}

// The text on standard output, or, where it cannot all be written there (a
// full disk, a closed descriptor), the fault on standard error.
[[noreturn, gnu::cold]] void Print(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    const auto size = static_cast<std::size_t>(bytes.size());
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size, stdout) == size &&
                         std::fflush(stdout) == 0 && std::fclose(stdout) == 0;
    if (!written) {
        const int error = errno;
        if (error != 0)
            std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(error));
        else
            std::fprintf(stderr, "%s: write error\n", kProgram);
        std::exit(kWriteFailureExitCode);
    }
    std::exit(0);
}

[[noreturn, gnu::cold]] void Refuse(const QString& reason) {
    const QByteArray bytes = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                                 .arg(QLatin1String(kProgram), reason)
                                 .toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::exit(kBadCommandLineExitCode);
}

}  // namespace

void ReadCommandLine(int argc, char** argv) {
    // Qt's options stay in argv for the application object; the parser sees
    // the rest.
    QStringList arguments{QLatin1String(kProgram)};
    for (int i = 1; i < argc; ++i) {
        bool joined = false;
        const QtOption* qt = QtOptionOf(argv[i], joined);
        if (!qt) {
            arguments << QString::fromLocal8Bit(argv[i]);
            continue;
        }
        if (qt->value == QtValue::None || joined) continue;
        if (i + 1 == argc)
            Refuse(QStringLiteral("Missing value after '%1'.").arg(QString::fromLocal8Bit(argv[i])));
        ++i;  // the value, whatever it looks like
    }

    QCommandLineParser parser;
    // -word is --word, as in Qt's own options: -help, -version, -xyz named whole.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(arguments)) Refuse(parser.errorText());
    if (parser.isSet(version)) Print(QStringLiteral("%1 %2\n").arg(kProgram, kVersion));
    if (parser.isSet(help)) Print(QLatin1String(kHelp));
    if (!parser.positionalArguments().isEmpty())
        Refuse(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
}

}  // namespace ui
