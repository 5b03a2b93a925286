// KDE's own colours, from its colour files: the user's, then the system's.
// A user's file that is not a regular file of a sane size (a FIFO no one
// writes, a 100 MB file) is passed over without waiting and without keeping
// it, and the system's colours show; a FIFO someone wrote into keeps every
// byte. A folder named many times is read once, and all files together
// within one budget.
#include <QFile>
#include <atomic>
#include <map>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/ui/desktop/color_scheme_fixture.h"
#include "ui/desktop/kde_palette.h"

namespace {

// Breeze Dark's colours, and a blue variant of them for the user's file.
constexpr char kSystemColors[] =
    "[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n"
    "[Colors:View]\nBackgroundNormal=27,30,32\nForegroundNormal=252,252,252\n"
    "[Colors:Window]\nBackgroundNormal=42,46,50\nForegroundNormal=252,252,252\n";
constexpr char kUserColors[] =
    "[Colors:Button]\nBackgroundNormal=20,40,90\n[Colors:View]\nBackgroundNormal=10,20,60\n";

class KdePaletteTest : public ColorSchemeTest {
protected:
    void SetUp() override {
        ColorSchemeTest::SetUp();
        NoBus("KDE");
        user_ = work_->filePath(QStringLiteral("user"));
        system_ = work_->filePath(QStringLiteral("system"));
        ASSERT_TRUE(QDir().mkpath(user_) && QDir().mkpath(system_));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(user_));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system_));
        Write(system_ + QStringLiteral("/kdeglobals"), kSystemColors);
    }
    static void Write(const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString UserFile() const { return user_ + QStringLiteral("/kdeglobals"); }

    // Follows the desktop and waits (20 s at most) for the button face `face`.
    void ExpectFaceAndBox(QColor face, QColor box) {
        Follow();
        const QDeadlineTimer deadline(20000);
        while (Look().face != face && !deadline.hasExpired()) QTest::qWait(20);
        const Seen seen = Look();
        SaveScreenshot("kde");
        EXPECT_EQ(seen.face.name().toStdString(), face.name().toStdString());
        EXPECT_EQ(seen.box.name().toStdString(), box.name().toStdString());
        EXPECT_GE(ContrastRatio(seen.frame_light, seen.face), 1.1);
        EXPECT_GE(ContrastRatio(seen.frame_dark, seen.face), 1.1);
        EXPECT_GE(ContrastRatio(seen.caption, seen.face), ui::kTextContrast)
            << seen.caption.name().toStdString();
    }

    QString user_, system_;
};

TEST_F(KdePaletteTest, TakesTheUsersColoursBeforeTheSystems) {
    Write(UserFile(), kUserColors);
    // The face and the box from the user's file, the rest from the system's.
    ExpectFaceAndBox(QColor(20, 40, 90), QColor(10, 20, 60));
    EXPECT_EQ(ui::ReadKdePalette()->color(QPalette::Window), QColor(42, 46, 50));
}

TEST_F(KdePaletteTest, AUsersFifoIsPassedOverWithoutWaiting) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(UserFile()).constData(), 0600), 0);
    // Should the window wait on the FIFO, a writer lets it go after 10 s and
    // the test fails instead of hanging.
    std::atomic<bool> done = false;
    std::atomic<int> released = 0;
    const QByteArray fifo = QFile::encodeName(UserFile());
    std::thread watchdog([&] {
        for (int waited = 0; !done; waited += 20) {
            if (waited >= 10000) {
                const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);  // only while a reader waits
                if (fd >= 0) {
                    ++released;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    ExpectFaceAndBox(QColor(49, 54, 59), QColor(27, 30, 32));
    done = true;
    watchdog.join();
    EXPECT_EQ(released, 0) << "the window waited on the FIFO until a writer came";
}

TEST_F(KdePaletteTest, WhatAnotherProgramWroteIntoAUsersFifoIsLeftForIt) {
    // A FIFO someone has written colours into: not a file of colours, and
    // not ours to read from, so every byte stays in it for its reader.
    const QByteArray fifo = QFile::encodeName(UserFile());
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const int fd = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);  // both ends, so it never waits
    ASSERT_GE(fd, 0);
    const QByteArray written = kUserColors;
    ASSERT_EQ(::write(fd, written.constData(), std::size_t(written.size())), ssize_t(written.size()));
    ExpectFaceAndBox(QColor(49, 54, 59), QColor(27, 30, 32));
    QByteArray left(written.size() + 1, '\0');
    const ssize_t n = ::read(fd, left.data(), std::size_t(left.size()));
    ::close(fd);
    left.truncate(std::max<qsizetype>(n, 0));
    EXPECT_EQ(left.toStdString(), written.toStdString()) << "the window took bytes from the FIFO";
}

TEST_F(KdePaletteTest, AnOversizedUsersFileIsPassedOver) {
    // Valid colours at its start, but 100 MB long (sparse: it costs no disk).
    Write(UserFile(), kUserColors);
    ASSERT_EQ(::truncate(QFile::encodeName(UserFile()).constData(), 100 << 20), 0);
    ExpectFaceAndBox(QColor(49, 54, 59), QColor(27, 30, 32));
    // At the limit it is still read.
    ASSERT_EQ(::truncate(QFile::encodeName(UserFile()).constData(), ui::kKdeGlobalsBudget), 0);
    EXPECT_EQ(ui::ReadKdePalette()->color(QPalette::Button), QColor(20, 40, 90));
}

// Counts the reads of the files it watches, as the kernel reports them.
class ReadCounter {
public:
    ReadCounter() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~ReadCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadCounter(const ReadCounter&) = delete;
    ReadCounter& operator=(const ReadCounter&) = delete;

    bool Watch(const QString& path) {
        // Opens and closes too, which keep the kernel from merging one read
        // with the next one's report.
        return fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(path).constData(),
                                               IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE) >= 0;
    }
    // The reads reported since the last call, by watch (1 for the first
    // Watch, 2 for the second, ...).
    std::map<int, int> Reads() {
        std::map<int, int> reads;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->mask & IN_ACCESS) ++reads[event->wd];
                p += sizeof(inotify_event) + event->len;
            }
        return reads;
    }

private:
    const int fd_;
};

TEST_F(KdePaletteTest, EachFolderIsReadOnceHoweverOftenItIsNamed) {
    // The system's folder named a thousand times, also through a symbolic
    // link and with a trailing "/.".
    const QString link = work_->filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(system_, link));
    QByteArray dirs = QFile::encodeName(system_);
    for (int i = 0; i < 1000; ++i)
        dirs += ':' + QFile::encodeName(i % 3 == 0   ? link
                                        : i % 3 == 1 ? system_ + QStringLiteral("/.")
                                                     : system_);
    qputenv("XDG_CONFIG_DIRS", dirs);
    ReadCounter counter;
    ASSERT_TRUE(counter.Watch(system_ + QStringLiteral("/kdeglobals")));
    for (int reading = 0; reading < 3; ++reading) {
        SCOPED_TRACE(reading);
        const std::optional<QPalette> palette = ui::ReadKdePalette();
        ASSERT_TRUE(palette);
        EXPECT_EQ(palette->color(QPalette::Button), QColor(49, 54, 59));
        EXPECT_EQ(counter.Reads(), (std::map<int, int>{{1, 1}}));
    }
}

TEST_F(KdePaletteTest, AllFilesTogetherStayWithinOneBudget) {
    // Three files of 40 % of the budget each: the user's and the first
    // system's are read, the last system's is passed over unread.
    const QString more = work_->filePath(QStringLiteral("more"));
    ASSERT_TRUE(QDir().mkpath(more));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system_ + QLatin1Char(':') + more));
    const auto padded = [](const QByteArray& colors) {
        QByteArray text = colors;
        text += QByteArray(qsizetype(ui::kKdeGlobalsBudget * 2 / 5) - text.size() - 1, '#');
        return text + '\n';
    };
    Write(UserFile(), padded("[Colors:Button]\nBackgroundNormal=20,40,90\n"));
    Write(system_ + QStringLiteral("/kdeglobals"), padded("[Colors:View]\nBackgroundNormal=10,20,60\n"));
    Write(more + QStringLiteral("/kdeglobals"), padded("[Colors:Window]\nBackgroundNormal=1,2,3\n"));
    ReadCounter counter;
    for (const QString& file : {UserFile(), system_ + QStringLiteral("/kdeglobals"), more + "/kdeglobals"})
        ASSERT_TRUE(counter.Watch(file));
    const std::optional<QPalette> palette = ui::ReadKdePalette();
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->color(QPalette::Button), QColor(20, 40, 90));
    EXPECT_EQ(palette->color(QPalette::Base), QColor(10, 20, 60));
    EXPECT_NE(palette->color(QPalette::Window), QColor(1, 2, 3));
    EXPECT_EQ(counter.Reads(), (std::map<int, int>{{1, 1}, {2, 1}}));
}

}  // namespace
