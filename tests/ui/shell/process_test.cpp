// How the program ends, watched from outside: each case runs shell_probe
// (built like the program, with a form chosen by its argument) as a child.
#include <gtest/gtest.h>

#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

// The defaults describe a failed run, so a result that was never filled in cannot pass for a
// normal end.
struct Ended {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QString out, err;
    QStringList OutLines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// The constructor starts the child, WaitForLine() and Signal() deal with it while it runs, and
// Finish() waits for its end and gathers the whole output. Finish() is needed in every case, as
// only it returns the result.
class Probe {
public:
    explicit Probe(const QString& mode, const QProcessEnvironment& env = Environment()) {
        process_.setProcessEnvironment(env);
        process_.start(QStringLiteral(SHELL_PROBE), {mode});
    }
    static QProcessEnvironment Environment() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    // Waits until the child printed `line`.
    bool WaitForLine(const QString& line) {
        // The line break is part of the search, so a line that has arrived only in part does not
        // match. Output already seen is checked before any waiting.
        while (!seen_.contains(line + QLatin1Char('\n'))) {
            // The 20 seconds apply to each wait for new output, not to the whole call. False also
            // comes back when the child ends without printing the line.
            if (!process_.waitForReadyRead(20000)) return false;
            // Reading takes the output out of the process object, so it is kept here and Finish()
            // puts it in front of the rest.
            seen_ += QString::fromUtf8(process_.readAllStandardOutput());
        }
        return true;
    }
    void Signal(int signal_number) { ::kill(static_cast<pid_t>(process_.processId()), signal_number); }
    Ended Finish() {
        Ended run;
        if (!process_.waitForFinished(20000)) {
            // After the kill a second wait lets the process end, and the output is still collected
            // so that the caller's messages can show it.
            process_.kill();
            process_.waitForFinished();
            ADD_FAILURE() << "the probe did not end";
        }
        run.status = process_.exitStatus();
        run.code = process_.exitCode();
        run.out = seen_ + QString::fromUtf8(process_.readAllStandardOutput());
        run.err = QString::fromUtf8(process_.readAllStandardError());
        return run;
    }

private:
    QProcess process_;
    QString seen_;
};

// A normal end destroys the form before the application object, exit code 0.
void ExpectNormalEnd(const Ended& run) {
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    QStringList lines = run.OutLines();
    qsizetype form = lines.indexOf(QStringLiteral("form destroyed"));
    qsizetype application = lines.indexOf(QStringLiteral("application destroyed"));
    EXPECT_GE(form, 0) << run.out.toStdString();
    // indexOf() gives -1 for a missing line, so this fails when "application destroyed" is absent
    // as well as when it comes too early.
    EXPECT_GT(application, form) << run.out.toStdString();
}

TEST(ProcessEndTest, ClosingTheMainWindowEndsWithCodeZero) {
    Probe probe(QStringLiteral("close"));
    Ended run = probe.Finish();
    ExpectNormalEnd(run);
    EXPECT_TRUE(run.OutLines().contains(QStringLiteral("variable set before construction: yes")));
}

TEST(ProcessEndTest, SessionManagersQuitEndsWithCodeZero) {
    Probe probe(QStringLiteral("quit"));
    ExpectNormalEnd(probe.Finish());
}

class SignalEndTest : public testing::TestWithParam<int> {};

TEST_P(SignalEndTest, EndsThroughTheEventLoopWithCodeZero) {
    Probe probe(QStringLiteral("wait"));
    // The probe prints "shown" from its show event. A signal sent before the program handles
    // signals would end the child by its default action, which is not a normal exit.
    ASSERT_TRUE(probe.WaitForLine(QStringLiteral("shown")));
    probe.Signal(GetParam());
    ExpectNormalEnd(probe.Finish());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndTest, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             // Gives the name without its prefix, such as TERM for SIGTERM, which
                             // is valid in a test name.
                             return std::string(sigabbrev_np(info.param));
                         });

TEST(FatalFailureTest, FormThatCannotBeBuiltEndsWithCodeOneAndTheReport) {
    Probe probe(QStringLiteral("fatal"));
    Ended run = probe.Finish();
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 1);
    // The address depends on the build, so only its form is checked. The multiline option lets ^
    // match at any line start, so other output may come before the report.
    QRegularExpression text(
        QStringLiteral("^Exception EConvertError in module shell_probe at [0-9A-F]{8}\\.\n"
                       "'x' is not a valid floating point value\\.\n"),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(text.match(run.err).hasMatch()) << run.err.toStdString();
    QStringList lines = run.OutLines();
    // The box lines come from the probe, which inspects the box and clicks OK. "variable cleared"
    // means that Form1 is null again by the time the box is open, although it was set while the
    // constructor ran.
    for (const char* line : {"variable set before construction: yes", "box caption: Application Error",
                             "box icon: stop", "box buttons: 1", "variable cleared: yes"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line << "\n" << run.out.toStdString();
    // The constructor threw, so the form must never have reached its show event.
    EXPECT_FALSE(lines.contains(QStringLiteral("shown")));
}

TEST(FatalFailureTest, FailureOutsideAnyEventEndsWithCodeOne) {
    Probe probe(QStringLiteral("late"));
    Ended run = probe.Finish();
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 1);
    QRegularExpression text(
        QStringLiteral("^Exception std::runtime_error in module shell_probe at [0-9A-F]{8}\\.\n"
                       "late failure\\.\n"),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(text.match(run.err).hasMatch()) << run.err.toStdString();
    // The exception is thrown after the event loop has returned, and the form must still be
    // destroyed on the way out.
    EXPECT_TRUE(run.OutLines().contains(QStringLiteral("form destroyed")));
}

// An exit() past the application object (the toolkit's, when the display is
// gone) is the end: a failure during it is reported on standard error only,
// without a box and without a second exit().
TEST(FatalFailureTest, FailureWhileExitingEndsWithCodeOneAndNoBox) {
    Probe probe(QStringLiteral("exit"));
    Ended run = probe.Finish();
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
    // The probe calls exit(0), yet the code must be 1: the failure during exit() replaces it. The
    // probe registers the throwing handler before the application object exists, so it runs late
    // in the exit.
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    QRegularExpression text(
        QStringLiteral("^Exception std::runtime_error in module shell_probe at [0-9A-F]{8}\\.\n"
                       "failure while exiting\\.\n"),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(text.match(run.err).hasMatch()) << run.err.toStdString();
}

TEST(NoDisplayTest, OneLineNamingTheCauseAndCodeOne) {
    // Built from the system environment and not from Environment(), which would choose the
    // offscreen platform and need no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4242"));  // no server there
    // With this variable left in place, a Wayland session on the test machine could still be
    // found.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XAUTHORITY"));
    Probe probe(QStringLiteral("start"), env);
    Ended run = probe.Finish();
    EXPECT_EQ(run.status, QProcess::NormalExit);  // not Qt's abort()
    EXPECT_EQ(run.code, 1);
    QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Must hold before front() is used below, and it also checks that nothing else was printed
    // with the message.
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("shell_probe: no display")));
    EXPECT_TRUE(lines.front().contains(QStringLiteral("DISPLAY=:4242")));
}

}  // namespace
