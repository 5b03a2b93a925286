#include "ui/desktop/color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <string_view>

#include "ui/desktop/bounded_process.h"
#include "ui/desktop/current_desktop.h"
#include "ui/desktop/kde_palette.h"
#include "ui/look/system_colors.h"

namespace ui {

namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kSettingsInterface[] = "org.freedesktop.portal.Settings";
constexpr char kAppearance[] = "org.freedesktop.appearance";
constexpr char kColorScheme[] = "color-scheme";
constexpr int kPreferDark = 1;
constexpr int kPreferLight = 2;

// The desktops whose colours are KDE's files, and those that keep GNOME's
// interface settings (where no portal answers).
constexpr std::string_view kKdeDesktops[] = {"KDE"};
constexpr std::string_view kGnomeSettingsDesktops[] = {"GNOME", "UNITY", "X-CINNAMON"};

// The portal wraps values in variants, Read() once more than ReadOne(). The
// value is a uint32; other integer types are taken too, but no text or
// fraction, which would convert: anything else is no preference.
int ColorSchemeOf(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    switch (value.userType()) {
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            const qlonglong scheme = value.toLongLong();
            return scheme == kPreferDark || scheme == kPreferLight ? int(scheme) : 0;
        }
        default: return 0;
    }
}

}  // namespace

bool GnomeSettingPrefersDark(const QString& printed) {
    return printed.trimmed() == QStringLiteral("'prefer-dark'");
}

namespace {

// Applies KDE's colours where its files give them; whether they did.
bool FollowKdeColors() {
    const std::optional<QPalette> palette = ReadKdePalette();
    if (palette) ApplyDesktopPalette(*palette);
    return palette.has_value();
}

}  // namespace

DesktopColorScheme::DesktopColorScheme(QObject* parent) : QObject(parent) {}

void DesktopColorScheme::Start() {
    if (CurrentDesktopIsAny(kKdeDesktops)) kde_colors_ = FollowKdeColors();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        ReadGnomeSettings();
        return;
    }
    // Changes first, so none falls between the read and its answer.
    bus.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                QString::fromLatin1(kSettingsInterface), QStringLiteral("SettingChanged"), this,
                SLOT(SettingChanged(QDBusMessage)));
    Read("ReadOne");
}

void DesktopColorScheme::Read(const char* method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                                       QString::fromLatin1(kSettingsInterface), QString::fromLatin1(method));
    call << QString::fromLatin1(kAppearance) << QString::fromLatin1(kColorScheme);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* w) { ReadAnswered(w, method); });
}

void DesktopColorScheme::ReadAnswered(QDBusPendingCallWatcher* watcher, const char* method) {
    watcher->deleteLater();
    const QDBusPendingReply<QVariant> reply = *watcher;
    if (!reply.isError()) {
        Follow(ColorSchemeOf(reply.value()));
        return;
    }
    // Portals before version 2 of the interface have Read() only.
    if (reply.error().type() == QDBusError::UnknownMethod && qstrcmp(method, "ReadOne") == 0) {
        Read("Read");
        return;
    }
    ReadGnomeSettings();  // no portal, or it does not know the setting
}

void DesktopColorScheme::ReadGnomeSettings() {
    if (!CurrentDesktopIsAny(kGnomeSettingsDesktops)) return;
    auto* gsettings = new BoundedProcess(this);
    connect(gsettings, &BoundedProcess::Answered, this, [this](const QByteArray& printed) {
        Follow(GnomeSettingPrefersDark(QString::fromUtf8(printed)) ? kPreferDark : 0);
    });
    connect(gsettings, &BoundedProcess::Ended, gsettings, &QObject::deleteLater);
    gsettings->Start(QStringLiteral("gsettings"),
                     {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                      QString::fromLatin1(kColorScheme)});
}

void DesktopColorScheme::SettingChanged(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != QLatin1String(kAppearance) ||
        arguments[1].toString() != QLatin1String(kColorScheme))
        return;
    // KDE's colours change with its scheme: its files are read again.
    if (CurrentDesktopIsAny(kKdeDesktops)) kde_colors_ = FollowKdeColors();
    Follow(ColorSchemeOf(arguments[2]));
}

void DesktopColorScheme::Follow(int color_scheme) {
    // KDE's own colours are the desktop's colours, light or dark.
    if (kde_colors_) return;
    ApplyColorScheme(color_scheme == kPreferDark ? ColorScheme::Dark : ColorScheme::Light);
}

namespace {

void StartReading() { (new DesktopColorScheme(qApp))->Start(); }

// Waits for the first expose of a window, which Qt answers by painting the
// window and flushing it at once, then starts the reading after that.
class AfterFirstExpose : public QObject {
public:
    explicit AfterFirstExpose(QWindow& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                StartReading();
                deleteLater();
            });
        }
        return false;
    }
};

}  // namespace

void FollowDesktopColorScheme(QWidget& window) {
    QWindow* native = window.windowHandle();
    if (native && !native->isExposed())
        new AfterFirstExpose(*native);
    else
        QTimer::singleShot(0, qApp, &StartReading);  // shown already, or never on screen
}

}  // namespace ui
