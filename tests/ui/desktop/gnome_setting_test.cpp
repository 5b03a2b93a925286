// GNOME's colour setting where no portal answers, asked through its settings
// tool on PATH: on each GTK desktop that has the setting, and with a tool that
// floods its output, hangs, answers late or leaves processes behind, which
// costs no memory, is no answer, nothing runs on past a short limit, and
// nothing is left.
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <cctype>
#include <csignal>
#include <string>

#include "tests/ui/desktop/color_scheme_fixture.h"
#include "ui/desktop/bounded_process.h"

namespace {

constexpr char kAnswer[] =
    "[ \"$*\" = 'get org.gnome.desktop.interface color-scheme' ] && echo \"'prefer-dark'\"\n";

// This process's resident size in KiB, from /proc.
long ResidentKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Whether process `pid` has ended (gone, or a zombie no one reaped yet).
bool HasEnded(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype name_end = text.lastIndexOf(')');
    return name_end < 0 || text.mid(name_end + 2, 1) == "Z";
}

class GnomeSettingTest : public ColorSchemeTest {
protected:
    void TearDown() override {
        // A process a failing test left running.
        if (pid_ > 0 && !HasEnded(pid_)) ::kill(pid_, SIGKILL);
        ColorSchemeTest::TearDown();
    }
    // The process id the tool wrote into "pid" in the scratch folder, once
    // written whole, or 0.
    pid_t WrittenPid() const {
        QFile pid(work_->filePath(QStringLiteral("pid")));
        if (!pid.open(QIODevice::ReadOnly)) return 0;
        const QByteArray text = pid.readAll();
        return text.endsWith('\n') ? pid_t(text.trimmed().toInt()) : 0;
    }
    // Waits for it, the window's events delivered meanwhile.
    pid_t ToolPid() {
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            if (const pid_t pid = WrittenPid()) return pid_ = pid;
            QTest::qWait(10);
        }
        ADD_FAILURE() << "the tool wrote no process id";
        return 0;
    }
    // Waits (20 s at most, far past the limit) for process `pid` to end.
    static bool Ends(pid_t pid) {
        const QDeadlineTimer deadline(20000);
        while (!HasEnded(pid) && !deadline.hasExpired()) QTest::qWait(20);
        return HasEnded(pid);
    }
    pid_t pid_ = 0;
};

// Each desktop that has GNOME's setting, as XDG_CURRENT_DESKTOP names it.
class GnomeDesktopTest : public GnomeSettingTest, public testing::WithParamInterface<const char*> {};

TEST_P(GnomeDesktopTest, AsksTheDesktopsSetting) {
    InstallGsettings(kAnswer);
    NoBus(GetParam());
    Follow();
    ExpectScheme(ui::ColorScheme::Dark);
}

INSTANTIATE_TEST_SUITE_P(Desktops, GnomeDesktopTest,
                         testing::Values("GNOME", "ubuntu:GNOME", "Unity", "X-Cinnamon"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::erase_if(
                                 name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

TEST_F(GnomeSettingTest, AFloodingToolCostsNoMemoryAndIsEnded) {
    NoBus("GNOME");
    // Without end on both outputs; its output starts with a valid answer.
    InstallGsettings("echo $$ >\"" + QFile::encodeName(work_->filePath("pid")) +
                     "\"\nyes error >&2 &\nexec yes \"'prefer-dark'\"\n");
    const long before = ResidentKib();
    ASSERT_GT(before, 0);
    Follow();
    const pid_t tool = ToolPid();
    ASSERT_GT(tool, 0);
    const QDeadlineTimer deadline(20000);
    long most = before;
    while (!HasEnded(tool) && !deadline.hasExpired()) {
        most = std::max(most, ResidentKib());
        ASSERT_LT(most - before, 64 * 1024) << "the tool's output is kept: " << most << " KiB resident";
        QTest::qWait(5);
    }
    EXPECT_TRUE(HasEnded(tool)) << "the tool still runs";
    EXPECT_LT(ResidentKib() - before, 64 * 1024);
    ExpectScheme(ui::ColorScheme::Light);  // so much output is no answer
}

TEST_F(GnomeSettingTest, AHangingToolIsEndedAfterTheLimit) {
    NoBus("GNOME");
    InstallGsettings("echo $$ >\"" + QFile::encodeName(work_->filePath("pid")) + "\"\nexec sleep 600\n");
    Follow();
    const pid_t tool = ToolPid();
    ASSERT_GT(tool, 0);
    EXPECT_TRUE(Ends(tool)) << "the tool runs past the limit";
}

TEST_F(GnomeSettingTest, WhatTheToolLeavesRunningIsEnded) {
    NoBus("GNOME");
    // Answers, but leaves a process behind that holds its output open.
    InstallGsettings("sleep 600 &\necho $! >\"" + QFile::encodeName(work_->filePath("pid")) + "\"\n" +
                     kAnswer);
    Follow();
    const pid_t left = ToolPid();
    ASSERT_GT(left, 0);
    ExpectScheme(ui::ColorScheme::Dark);
    EXPECT_TRUE(Ends(left)) << "the tool's child runs on";
}

TEST_F(GnomeSettingTest, TheToolAndItsChildrenEndWithTheProgram) {
    // A tool still running when the program ends (its objects are destroyed)
    // is ended then, with what it started, at once.
    InstallGsettings("sleep 600 &\necho $! >\"" + QFile::encodeName(work_->filePath("pid")) +
                     "\"\nexec sleep 600\n");
    auto tool = std::make_unique<ui::BoundedProcess>();
    tool->Start(QStringLiteral("gsettings"), {});
    const pid_t left = ToolPid();
    ASSERT_GT(left, 0);
    tool.reset();
    const QDeadlineTimer deadline(1000);  // far below the time limit
    while (!HasEnded(left) && !deadline.hasExpired()) QThread::msleep(5);
    EXPECT_TRUE(HasEnded(left)) << "the tool's child runs on";
}

// The tool itself, by what it does: an answer is taken only from a tool that
// ends by itself within the limits, and whatever it started is ended once it
// has ended, while the object lives on.
struct ToolCase {
    const char* what;
    // Writes the process id to watch into "$pid" (the tool's own, or what it
    // left running).
    const char* script;
    // Whether the test holds the window's events until the tool has ended,
    // so that its output and its end arrive together.
    bool held;
    const char* answer;  // nullptr: no answer
};

constexpr ToolCase kToolCases[] = {
    {"answers", "echo $$ >\"$pid\"\necho yes\n", false, "yes\n"},
    {"answers and leaves a process running", "sleep 600 &\necho $! >\"$pid\"\necho yes\n", false, "yes\n"},
    {"answers long after the time limit", "echo $$ >\"$pid\"\nsleep 8\necho late\n", false, nullptr},
    {"floods and ends by itself", "echo $$ >\"$pid\"\nhead -c 8192 /dev/zero\n", true, nullptr},
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.what; }

class ToolTest : public GnomeSettingTest, public testing::WithParamInterface<ToolCase> {};

TEST_P(ToolTest, AnswersOnlyWithinTheLimitsAndLeavesNothing) {
    const ToolCase& c = GetParam();
    InstallGsettings("pid=\"" + QFile::encodeName(work_->filePath("pid")) + "\"\n" + c.script);
    ui::BoundedProcess tool;
    QSignalSpy answered(&tool, &ui::BoundedProcess::Answered);
    QSignalSpy ended(&tool, &ui::BoundedProcess::Ended);
    tool.Start(QStringLiteral("gsettings"), {});
    if (c.held) {
        // Nothing of the window's events until the tool has ended.
        const QDeadlineTimer deadline(20000);
        while ((pid_ = WrittenPid()) == 0 && !deadline.hasExpired()) QThread::msleep(5);
        ASSERT_GT(pid_, 0) << "the tool wrote no process id";
        while (!HasEnded(pid_) && !deadline.hasExpired()) QThread::msleep(5);
        ASSERT_TRUE(HasEnded(pid_)) << "the tool did not end by itself";
    } else {
        ASSERT_GT(ToolPid(), 0);
    }
    const QDeadlineTimer deadline(20000);
    while (ended.isEmpty() && !deadline.hasExpired()) QTest::qWait(10);
    ASSERT_EQ(ended.size(), 1) << "the tool never ended";
    ASSERT_EQ(answered.size(), c.answer ? 1 : 0);
    if (c.answer) {
        EXPECT_EQ(answered[0][0].toByteArray().toStdString(), c.answer);
    }
    EXPECT_TRUE(Ends(pid_)) << "it runs on after the tool ended";
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolTest, testing::ValuesIn(kToolCases),
                         [](const testing::TestParamInfo<ToolCase>& info) {
                             std::string name = info.param.what;
                             std::erase_if(
                                 name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

}  // namespace
