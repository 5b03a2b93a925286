#include "ui/desktop/color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>

#include "ui/look/system_colors.h"

namespace ui {

namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kSettingsInterface[] = "org.freedesktop.portal.Settings";
constexpr char kAppearance[] = "org.freedesktop.appearance";
constexpr char kColorScheme[] = "color-scheme";
constexpr int kPreferDark = 1;

bool DesktopIs(const char* name) {
    const QByteArrayList desktops = qgetenv("XDG_CURRENT_DESKTOP").toUpper().split(':');
    return desktops.contains(QByteArray(name));
}

// The portal wraps values in variants, Read() once more than ReadOne().
int ColorSchemeOf(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? int(scheme) : 0;
}

// kdeglobals groups and keys, and the palette role each one sets.
struct KdeEntry {
    const char* group;
    const char* key;
    QPalette::ColorRole role;
};
constexpr std::array<KdeEntry, 10> kKdeEntries = {{
    {"Colors:Window", "BackgroundNormal", QPalette::Window},
    {"Colors:Window", "ForegroundNormal", QPalette::WindowText},
    {"Colors:Button", "BackgroundNormal", QPalette::Button},
    {"Colors:Button", "ForegroundNormal", QPalette::ButtonText},
    {"Colors:View", "BackgroundNormal", QPalette::Base},
    {"Colors:View", "ForegroundNormal", QPalette::Text},
    {"Colors:View", "BackgroundAlternate", QPalette::AlternateBase},
    {"Colors:Selection", "BackgroundNormal", QPalette::Highlight},
    {"Colors:Selection", "ForegroundNormal", QPalette::HighlightedText},
    {"Colors:Tooltip", "BackgroundNormal", QPalette::ToolTipBase},
}};

std::optional<QColor> KdeColor(const QVariant& value) {
    const QStringList parts = value.toStringList();
    if (parts.size() < 3) return std::nullopt;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255) return std::nullopt;
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

std::optional<QPalette> ReadKdePalette() {
    // The user's file first, then the system's: the first value found wins.
    QStringList files;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << QDir(dir).filePath(QStringLiteral("kdeglobals"));
    QPalette palette = QGuiApplication::palette();
    bool any = false;
    for (const KdeEntry& entry : kKdeEntries) {
        for (const QString& file : files) {
            if (!QFileInfo::exists(file)) continue;
            QSettings settings(file, QSettings::IniFormat);
            settings.beginGroup(QString::fromLatin1(entry.group));
            if (const auto color = KdeColor(settings.value(QString::fromLatin1(entry.key)))) {
                palette.setColor(entry.role, *color);
                any = true;
                break;
            }
        }
    }
    if (!any) return std::nullopt;
    // The shades of the button face, as Qt's KDE theme derives them.
    const QColor button = palette.color(QPalette::Button);
    const bool light = button.value() > 128;
    palette.setColor(QPalette::Light, button.lighter(light ? 200 : 150));
    palette.setColor(QPalette::Midlight, button.lighter(light ? 150 : 125));
    palette.setColor(QPalette::Mid, button.darker(light ? 150 : 75));
    palette.setColor(QPalette::Dark, button.darker(light ? 200 : 150));
    palette.setColor(QPalette::Shadow, Qt::black);
    return palette;
}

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
    if (DesktopIs("KDE")) FollowKdeColors();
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
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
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
    if (!DesktopIs("GNOME") && !DesktopIs("UNITY") && !DesktopIs("X-CINNAMON")) return;
    auto* gsettings = new QProcess(this);
    connect(gsettings, &QProcess::finished, this, [this, gsettings](int code, QProcess::ExitStatus status) {
        gsettings->deleteLater();
        if (status != QProcess::NormalExit || code != 0) return;
        const QString printed = QString::fromUtf8(gsettings->readAllStandardOutput());
        Follow(GnomeSettingPrefersDark(printed) ? kPreferDark : 0);
    });
    connect(gsettings, &QProcess::errorOccurred, gsettings, &QObject::deleteLater);
    gsettings->start(QStringLiteral("gsettings"),
                     {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                      QString::fromLatin1(kColorScheme)},
                     QIODevice::ReadOnly);
}

void DesktopColorScheme::SettingChanged(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == QLatin1String(kAppearance) &&
        arguments[1].toString() == QLatin1String(kColorScheme))
        Follow(ColorSchemeOf(arguments[2]));
}

void DesktopColorScheme::Follow(int color_scheme) {
    // KDE's own colours are the desktop's colours, light or dark.
    if (DesktopIs("KDE") && FollowKdeColors()) return;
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
