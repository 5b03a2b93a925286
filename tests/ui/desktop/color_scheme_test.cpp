// The window follows the desktop's colour preference from a portal on a
// private session bus (a dbus-daemon of the test's own with a fake portal):
// its answer and every change, an older portal's, a portal that starts
// again, and only the colour scheme of the appearance settings, as an
// integer; a bus that stalls never holds the window up.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <csignal>

#include "tests/ui/desktop/color_scheme_fixture.h"

namespace {

// Waits until every signal the portal sent before now has been delivered: the
// bus keeps a sender's messages in order, so an answer from the portal comes
// after them, and the events delivering them are queued before it.
void SyncWithPortal(const QDBusConnection& bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 20000);
    ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    for (int round = 0; round < 3; ++round) QTest::qWait(10);
}

TEST_F(ColorSchemeTest, FollowsThePortalsAnswerAndEveryChange) {
    StartPortal("1");  // the desktop prefers dark from the start
    Follow();
    ExpectScheme(ui::ColorScheme::Dark);
    Tell(2);  // light
    ExpectScheme(ui::ColorScheme::Light);
    Tell(1);
    ExpectScheme(ui::ColorScheme::Dark);
    Tell(0);  // no preference: the desktop's light colours
    ExpectScheme(ui::ColorScheme::Light);
}

TEST_F(ColorSchemeTest, ReadsAnOlderPortalThatHasNoReadOne) {
    // Its Read() wraps the value in one variant more.
    StartPortal("1", true);
    Follow();
    ExpectScheme(ui::ColorScheme::Dark);
    Tell(2);
    ExpectScheme(ui::ColorScheme::Light);
}

TEST_F(ColorSchemeTest, OtherAppearanceSettingsLeaveTheColoursAlone) {
    StartPortal("2");
    Follow();
    ExpectPortalSays("read ");  // the window follows the portal's changes from now on
    ExpectScheme(ui::ColorScheme::Light);
    // High contrast and an accent colour are not a dark preference.
    Tell("contrast", "1");
    Tell("accent-color", "1");
    SyncWithPortal(Bus());
    ExpectScheme(ui::ColorScheme::Light);
    Tell(1);
    ExpectScheme(ui::ColorScheme::Dark);
}

TEST_F(ColorSchemeTest, TakesTheSchemeOnlyAsAnInteger) {
    // The value is a uint32: a text "1" or a fraction 1.0 is no preference.
    StartPortal("1");
    Follow();
    for (const char* value : {"'1'", "1.0"}) {
        SCOPED_TRACE(value);
        ExpectScheme(ui::ColorScheme::Dark);
        Tell("color-scheme", value);
        ExpectScheme(ui::ColorScheme::Light);
        Tell(1);
    }
}

TEST_F(ColorSchemeTest, FollowsAPortalThatStartsAgain) {
    StartPortal("1");
    Follow();
    ExpectScheme(ui::ColorScheme::Dark);
    // The new portal holds another preference, and its changes come from
    // its own unique name.
    RestartPortal("2");
    ExpectScheme(ui::ColorScheme::Light);
    Tell(1);
    ExpectScheme(ui::ColorScheme::Dark);
}

TEST_F(ColorSchemeTest, AStalledBusNeverHoldsTheWindow) {
    // The bus answered the connection's Hello, then stops: every call to it
    // would wait for Qt's 25 s. Typing must still show at once.
    StartPortal("1");
    ASSERT_EQ(::kill(pid_t(bus_->processId()), SIGSTOP), 0);
    Follow();
    QElapsedTimer took;
    took.start();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(form_->Edit1,
                                    new QKeyEvent(type, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
    const QDeadlineTimer deadline(20000);
    while (form_->Edit1->text() != QStringLiteral("7") && !deadline.hasExpired()) QTest::qWait(10);
    EXPECT_EQ(form_->Edit1->text(), QStringLiteral("7"));
    // Far above what typing takes on a loaded machine, far below the wait.
    EXPECT_LT(took.elapsed(), 10000) << "the window was held up for " << took.elapsed() << " ms";
}

}  // namespace
