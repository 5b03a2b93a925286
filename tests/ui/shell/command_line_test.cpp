// The command line of the real program, one child process per case, none of
// them with a display: --help, --version and a bad command line need none,
// and a Qt option on the command line reaches Qt.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <string>

namespace {

enum class Stream { Out, Err, Neither };

struct Case {
    const char* name;
    QStringList arguments;
    int exit_code;
    Stream stream;                   // where the first line goes; the other one stays empty
    QString first_line;              // whole, or its start when it ends in "..."
    bool stop_when_running = false;  // a start: ended by SIGTERM once it runs
    bool output_full = false;        // standard output is /dev/full
};

const QString kHint = QStringLiteral("Try 'simplecalc --help' for more information.");
const QString kVersion = QStringLiteral(SIMPLECALC_VERSION_LINE);
const QString kUsage = QStringLiteral("Usage: simplecalc [options]");
const QString kFull = QStringLiteral("simplecalc: write error: No space left on device");

// clang-format off
const Case kCases[] = {
    {"Help", {"--help"}, 0, Stream::Out, kUsage},
    {"HelpShort", {"-h"}, 0, Stream::Out, kUsage},
    {"Version", {"--version"}, 0, Stream::Out, kVersion},
    {"VersionShort", {"-v"}, 0, Stream::Out, kVersion},
    {"UnknownOption", {"--bogus"}, 2, Stream::Err, "simplecalc: Unknown option 'bogus'."},
    {"UnknownShortOption", {"-x"}, 2, Stream::Err, "simplecalc: Unknown option 'x'."},
    {"UnknownSingleDashWord", {"-xyz"}, 2, Stream::Err, "simplecalc: Unknown option 'xyz'."},
    {"Argument", {"extra"}, 2, Stream::Err, "simplecalc: Unexpected argument 'extra'."},
    {"QtOptionWithoutValue", {"-platform"}, 2, Stream::Err,
     "simplecalc: Missing value after '-platform'."},
    {"QtOptionPassedOver", {"-style", "fusion", "--version"}, 0, Stream::Out, kVersion},
    // The environment asks for X11, where there is no display: only Qt's
    // reading -platform lets the program start.
    {"QtOptionReachesQt", {"-platform", "offscreen"}, 0, Stream::Neither, "", true},
    {"NoDisplay", {}, 1, Stream::Err, "simplecalc: no display..."},
    // A platform Qt has no plugin for is not a missing display.
    {"UnknownPlatform", {"-platform", "junk"}, 1, Stream::Err,
     "simplecalc: unknown platform: Could not find the Qt platform plugin \"junk\"..."},
    // A platform that starts without any screen (its configuration names none).
    {"NoScreen", {"-platform", "offscreen:configfile=" NO_SCREEN_CONFIG}, 1, Stream::Err,
     "simplecalc: no screen on the offscreen platform"},
    // Output that cannot be written is a failure, as in every command-line tool.
    {"HelpToFullOutput", {"--help"}, 1, Stream::Err, kFull, false, true},
    {"VersionToFullOutput", {"--version"}, 1, Stream::Err, kFull, false, true},
};
// clang-format on

void PrintTo(const Case& c, std::ostream* os) {
    *os << "simplecalc " << c.arguments.join(QLatin1Char(' ')).toStdString();
}

// True once the process catches SIGTERM: its application object is up.
bool CatchesSigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        bool ok = false;
        const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (caught & (1ull << (SIGTERM - 1)));
    }
    return false;
}

class CommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ExitCodeStreamAndFirstLine) {
    const Case& c = GetParam();
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess program;
    program.setProcessEnvironment(env);
    if (c.output_full) program.setStandardOutputFile(QStringLiteral("/dev/full"));
    program.start(QStringLiteral(SIMPLECALC), c.arguments);
    ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();
    if (c.stop_when_running) {
        // Polls until the program runs or ends; the limit only catches a hang.
        for (int i = 0; i < 600 && !CatchesSigterm(program.processId()); ++i)
            if (program.waitForFinished(50)) break;
        if (program.state() == QProcess::Running) ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    }
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        FAIL() << "the program did not end";
    }
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    const std::string both = "stdout:\n" + out.toStdString() + "stderr:\n" + err.toStdString();

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << both;
    EXPECT_EQ(program.exitCode(), c.exit_code) << both;
    const QString& stream = c.stream == Stream::Err ? err : out;
    const QStringList lines = stream.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (c.stream == Stream::Neither) {
        EXPECT_TRUE(out.isEmpty()) << both;
        return;
    }
    EXPECT_TRUE((c.stream == Stream::Err ? out : err).isEmpty()) << both;
    ASSERT_FALSE(lines.isEmpty()) << both;
    if (c.first_line.endsWith(QStringLiteral("...")))
        EXPECT_TRUE(lines.front().startsWith(c.first_line.chopped(3))) << both;
    else
        EXPECT_EQ(lines.front(), c.first_line) << both;
    // A bad command line: the line naming the fault, then the hint, no more.
    if (c.exit_code == 2) {
        EXPECT_EQ(lines.mid(1), QStringList{kHint}) << both;
    }
    // The version, and a failure to start or to write: one line.
    if (c.first_line == kVersion || c.exit_code == 1) {
        EXPECT_EQ(lines.size(), 1) << both;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);  // for QProcess
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
