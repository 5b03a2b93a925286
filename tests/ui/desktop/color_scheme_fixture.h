// The window following the desktop's colour preference, shared by the tests
// of the portal, GNOME's settings tool and KDE's colour files: the window, a
// private session bus with the fake portal and a connection of the test's own
// to it, a scratch folder for a desktop's files, and the colours read off the
// window's grabbed pixels. What a test sets of the environment is restored
// after it, so the tests also pass all in one process.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <memory>
#include <optional>

#include "app/Unit1.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/desktop/color_scheme.h"
#include "ui/look/contrast.h"
#include "ui/look/system_colors.h"

using ui::ContrastRatio;

// What a person sees of the window's colours, read off its grabbed pixels.
struct Seen {
    QColor face, box, frame_light, frame_dark, box_edge, caption;
};

class ColorSchemeTest : public testing::Test {
protected:
    // What the tests set: where the bus is, which desktop runs, where tools
    // are found, and where KDE's files are.
    static constexpr std::array<const char*, 5> kVariables = {
        "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "PATH", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};

    void SetUp() override {
        for (std::size_t i = 0; i < kVariables.size(); ++i)
            if (qEnvironmentVariableIsSet(kVariables[i])) saved_[i] = qgetenv(kVariables[i]);
        static int tests = 0;
        bus_name_ = QStringLiteral("color_scheme_test_%1").arg(++tests);
        form_ = std::make_unique<TForm1>();
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        work_ = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override {
        form_.reset();  // and what follows the desktop for it
        for (QProcess* process : {portal_.get(), bus_.get()})
            if (process) {
                process->kill();
                process->waitForFinished();
            }
        QDBusConnection::disconnectFromBus(bus_name_);
        for (std::size_t i = 0; i < kVariables.size(); ++i)
            saved_[i] ? qputenv(kVariables[i], *saved_[i]) : qunsetenv(kVariables[i]);
        ui::ApplyColorScheme(ui::ColorScheme::Light);
    }

    // The test's own connection to its bus; not connected before StartPortal.
    QDBusConnection Bus() const { return QDBusConnection(bus_name_); }

    // Starts following the desktop, as the program does after its first
    // paint: here once the test has set the desktop up.
    void Follow() {
        ui::FollowDesktopColorScheme(*form_, Bus());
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
        form_->grab().save(
            QStringLiteral(SCREENSHOT_DIR "/%1-%2-%3.png")
                .arg(QString::fromLatin1(test->name()).replace(u'/', u'-'), QLatin1String(what))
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
            EXPECT_GE(ContrastRatio(seen.caption, seen.face), ui::kTextContrast)
                << seen.caption.name().toStdString();
            EXPECT_GT(seen.caption.red() - seen.caption.green(), 100) << seen.caption.name().toStdString();
        }
    }

    // A session bus of the test's own, with the fake portal on it answering
    // `initial` (as fake_portal takes it: "1", "'1'", "1.0") for color-scheme;
    // `old`: a portal without ReadOne.
    void StartPortal(const char* initial, bool old = false) {
        bus_ = std::make_unique<QProcess>();
        const QString address = QStringLiteral("unix:path=") + work_->filePath(QStringLiteral("bus"));
        bus_->start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--address=") + address, QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus_->waitForReadyRead(20000))
            << "dbus-daemon did not start: " << bus_->readAllStandardError().toStdString();
        const QByteArray printed = bus_->readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", printed);  // for the portal
        ASSERT_TRUE(QDBusConnection::connectToBus(QString::fromLatin1(printed), bus_name_).isConnected())
            << "cannot connect to the test's bus";
        StartFakePortal(initial, old);
    }
    // Ends the fake portal and starts another on the same bus, answering
    // `initial`: a portal started afresh, under a new unique name.
    void RestartPortal(const char* initial) {
        portal_->kill();
        ASSERT_TRUE(portal_->waitForFinished(20000)) << "the fake portal did not end";
        StartFakePortal(initial, false);
    }
    // The fake portal alone, on the bus StartPortal started.
    void StartFakePortal(const char* initial, bool old) {
        portal_ = std::make_unique<QProcess>();
        QStringList arguments{QString::fromLatin1(initial)};
        if (old) arguments.prepend(QStringLiteral("--old"));
        portal_->start(QStringLiteral(FAKE_PORTAL), arguments);
        ASSERT_TRUE(portal_->waitForReadyRead(20000))
            << "the fake portal did not start: " << portal_->readAllStandardError().toStdString();
        ASSERT_EQ(portal_->readLine().trimmed().toStdString(), "ready");
    }
    // Waits (20 s at most) for a line of the portal's that starts with
    // `start`, the window's events delivered meanwhile.
    void ExpectPortalSays(const QByteArray& start) {
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            while (portal_->canReadLine())
                if (portal_->readLine().startsWith(start)) return;
            QTest::qWait(5);
        }
        FAIL() << "the fake portal did not say " << start.toStdString();
    }
    // Has the portal emit SettingChanged for `key` of the appearance settings.
    void Tell(const char* key, const char* value) {
        portal_->write(QByteArray(key) + ' ' + value + '\n');
        ExpectPortalSays("set ");
    }
    void Tell(int scheme) { Tell("color-scheme", QByteArray::number(scheme).constData()); }

    // Where no session bus is: XDG_CURRENT_DESKTOP `desktop`, a file of the
    // scratch folder as the bus address.
    void NoBus(const char* desktop) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(work_->filePath("no-bus")));
        qputenv("XDG_CURRENT_DESKTOP", desktop);
    }
    // A `gsettings` on PATH running the shell script `body`.
    void InstallGsettings(const QByteArray& body) {
        QFile tool(work_->filePath(QStringLiteral("gsettings")));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n" + body);
        tool.close();
        tool.setPermissions(tool.permissions() | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(work_->path()) + ":" + qgetenv("PATH"));
    }

    std::unique_ptr<TForm1> form_;
    std::unique_ptr<QTemporaryDir> work_;
    std::unique_ptr<QProcess> bus_, portal_;

private:
    std::array<std::optional<QByteArray>, kVariables.size()> saved_;
    QString bus_name_;
};
