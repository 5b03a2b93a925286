// KDE's own colours, from its colour files: the user's, then the system's.
// A user's file that is not a regular file of a sane size (a FIFO no one
// writes, a 100 MB file) is passed over without waiting and without keeping
// it, and the system's colours show.
#include <QFile>
#include <atomic>
#include <fcntl.h>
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

TEST_F(KdePaletteTest, AnOversizedUsersFileIsPassedOver) {
    // Valid colours at its start, but 100 MB long (sparse: it costs no disk).
    Write(UserFile(), kUserColors);
    ASSERT_EQ(::truncate(QFile::encodeName(UserFile()).constData(), 100 << 20), 0);
    ExpectFaceAndBox(QColor(49, 54, 59), QColor(27, 30, 32));
    // At the limit it is still read.
    ASSERT_EQ(::truncate(QFile::encodeName(UserFile()).constData(), ui::kKdeGlobalsSizeLimit), 0);
    EXPECT_EQ(ui::ReadKdePalette()->color(QPalette::Button), QColor(20, 40, 90));
}

}  // namespace
