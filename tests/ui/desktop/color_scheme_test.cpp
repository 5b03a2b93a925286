// The window follows the desktop's colour preference: from a portal on a
// private session bus (a dbus-daemon of the test's own with a fake portal),
// from GNOME's settings where no portal runs, and from KDE's colour file.
// The colours are checked in the window's grabbed pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/Unit1.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/desktop/color_scheme.h"
#include "ui/look/contrast.h"
#include "ui/look/system_colors.h"

namespace {

using ui::ContrastRatio;

// What a person sees of the window's colours, read off its grabbed pixels.
struct Seen {
    QColor face, box, frame_light, frame_dark, box_edge, caption;
};

class ColorSchemeTest : public testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<TForm1>();
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        work_ = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override {
        form_.reset();
        for (QProcess* process : {portal_.get(), bus_.get()})
            if (process) {
                process->kill();
                process->waitForFinished();
            }
        ui::ApplyColorScheme(ui::ColorScheme::Light);
    }

    // Starts following the desktop, as the program does after its first
    // paint: here once the test has set the desktop up.
    void Follow() {
        ui::FollowDesktopColorScheme(*form_);
        form_->update();
    }

    Seen Look() {
        const QImage image = form_->grab().toImage();
        const QPoint box = form_->Edit1->mapTo(form_.get(), QPoint(0, 0));
        const QPoint frame = form_->GroupBox1->mapTo(form_.get(), QPoint(0, 0));
        const int frame_bottom = frame.y() + form_->GroupBox1->height();
        // The button's caption: the reddest pixel inside Button1.
        const QRect button(form_->Button1->mapTo(form_.get(), QPoint(0, 0)), form_->Button1->size());
        QColor caption;
        for (int y = button.top(); y <= button.bottom(); ++y)
            for (int x = button.left(); x <= button.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() - c.green() > caption.red() - caption.green()) caption = c;
            }
        return {image.pixelColor(2, image.height() - 3),
                image.pixelColor(box.x() + form_->Edit1->width() - 8, box.y() + form_->Edit1->height() / 2),
                image.pixelColor(frame.x() + 4, frame_bottom - 1),
                image.pixelColor(frame.x() + 4, frame_bottom - 2),
                image.pixelColor(box.x(), box.y() + form_->Edit1->height() / 2),
                caption};
    }

    void SaveScreenshot(const char* what) {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        form_->grab().save(QStringLiteral(SCREENSHOT_DIR "/%1-%2-%3.png")
                               .arg(QLatin1String(test->name()), QLatin1String(what))
                               .arg(++screenshots_));
    }
    int screenshots_ = 0;

    // Waits (at most 20 s, for a loaded machine) until the window's face is
    // the scheme's, then checks the rest of what shows.
    void ExpectScheme(ui::ColorScheme scheme) {
        const QColor face = ui::SchemePalette(scheme).color(QPalette::Button);
        const QDeadlineTimer deadline(20000);
        while (Look().face != face && !deadline.hasExpired()) QTest::qWait(20);
        const Seen seen = Look();
        SaveScreenshot(scheme == ui::ColorScheme::Dark ? "dark" : "light");
        ASSERT_EQ(seen.face.name().toStdString(), face.name().toStdString());
        EXPECT_EQ(seen.box, ui::SchemePalette(scheme).color(QPalette::Base));
        // The etched frame's two lines and the box's sunken edge stand apart
        // from the face.
        EXPECT_GE(ContrastRatio(seen.frame_light, seen.face), 1.1) << seen.frame_light.name().toStdString();
        EXPECT_GE(ContrastRatio(seen.frame_dark, seen.face), 1.1) << seen.frame_dark.name().toStdString();
        EXPECT_GE(ContrastRatio(seen.box_edge, seen.face), 1.1) << seen.box_edge.name().toStdString();
        // The captions are pure red on the light face, readable red on the dark one.
        if (scheme == ui::ColorScheme::Light) {
            EXPECT_EQ(seen.caption, QColor(255, 0, 0)) << seen.caption.name().toStdString();
        } else {
            EXPECT_GE(ContrastRatio(seen.caption, seen.face), ui::kTextContrast) << seen.caption.name().toStdString();
            EXPECT_GT(seen.caption.red() - seen.caption.green(), 100) << seen.caption.name().toStdString();
        }
    }

    // A session bus of the test's own, with the fake portal on it answering
    // `initial` for color-scheme.
    void StartPortal(int initial) {
        bus_ = std::make_unique<QProcess>();
        const QString address = QStringLiteral("unix:path=") + work_->filePath(QStringLiteral("bus"));
        bus_->start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--address=") + address,
                     QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus_->waitForReadyRead(20000)) << "dbus-daemon did not start: "
                                                   << bus_->readAllStandardError().toStdString();
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus_->readLine().trimmed());
        portal_ = std::make_unique<QProcess>();
        portal_->start(QStringLiteral(FAKE_PORTAL), {QString::number(initial)});
        ASSERT_TRUE(portal_->waitForReadyRead(20000)) << "the fake portal did not start: "
                                                      << portal_->readAllStandardError().toStdString();
        ASSERT_EQ(portal_->readLine().trimmed().toStdString(), "ready");
    }
    void Tell(int scheme) {
        portal_->write(QByteArray("color-scheme ") + QByteArray::number(scheme) + "\n");
        ASSERT_TRUE(portal_->waitForReadyRead(20000));
        portal_->readAll();
    }

    std::unique_ptr<TForm1> form_;
    std::unique_ptr<QTemporaryDir> work_;
    std::unique_ptr<QProcess> bus_, portal_;
};

TEST_F(ColorSchemeTest, FollowsThePortalsAnswerAndEveryChange) {
    StartPortal(1);  // the desktop prefers dark from the start
    Follow();
    ExpectScheme(ui::ColorScheme::Dark);
    Tell(2);  // light
    ExpectScheme(ui::ColorScheme::Light);
    Tell(1);
    ExpectScheme(ui::ColorScheme::Dark);
    Tell(0);  // no preference: the desktop's light colours
    ExpectScheme(ui::ColorScheme::Light);
}

TEST_F(ColorSchemeTest, ReadsGnomesSettingWhereNoPortalRuns) {
    // No session bus at all; GNOME's settings tool answers "prefer-dark".
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(work_->filePath("no-bus")));
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    QFile tool(work_->filePath(QStringLiteral("gsettings")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n[ \"$*\" = 'get org.gnome.desktop.interface color-scheme' ] && echo \"'prefer-dark'\"\n");
    tool.close();
    tool.setPermissions(tool.permissions() | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(work_->path()) + ":" + qgetenv("PATH"));
    Follow();
    ExpectScheme(ui::ColorScheme::Dark);
}

TEST_F(ColorSchemeTest, TakesKdesOwnColoursFromItsColourFile) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(work_->filePath("no-bus")));
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work_->path()));
    QFile globals(work_->filePath(QStringLiteral("kdeglobals")));
    ASSERT_TRUE(globals.open(QIODevice::WriteOnly));
    // Breeze Dark's colours.
    globals.write("[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n"
                  "[Colors:View]\nBackgroundNormal=27,30,32\nForegroundNormal=252,252,252\n"
                  "[Colors:Window]\nBackgroundNormal=42,46,50\nForegroundNormal=252,252,252\n");
    globals.close();
    Follow();
    const QDeadlineTimer deadline(20000);
    while (Look().face != QColor(49, 54, 59) && !deadline.hasExpired()) QTest::qWait(20);
    const Seen seen = Look();
    SaveScreenshot("kde");
    EXPECT_EQ(seen.face, QColor(49, 54, 59));
    EXPECT_EQ(seen.box, QColor(27, 30, 32));
    EXPECT_GE(ContrastRatio(seen.frame_light, seen.face), 1.1);
    EXPECT_GE(ContrastRatio(seen.frame_dark, seen.face), 1.1);
    EXPECT_GE(ContrastRatio(seen.caption, seen.face), ui::kTextContrast) << seen.caption.name().toStdString();
}

}  // namespace
