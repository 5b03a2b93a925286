#include "ui/desktop/color_scheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

#include "ui/desktop/bounded_process.h"
#include "ui/desktop/color_preference.h"
#include "ui/desktop/current_desktop.h"
#include "ui/desktop/kde_palette.h"
#include "ui/look/system_colors.h"

namespace ui {

namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kSettingsInterface[] = "org.freedesktop.portal.Settings";
constexpr char kBusService[] = "org.freedesktop.DBus";
constexpr char kAppearance[] = "org.freedesktop.appearance";
constexpr char kColorScheme[] = "color-scheme";

// A portal answers within milliseconds; one that does not, within this, is
// passed over for the next source (Qt's own limit is 25 s).
constexpr std::chrono::milliseconds kPortalAnswerLimit{5000};

// The desktops whose colours are KDE's files, and those that keep GNOME's
// interface settings.
constexpr std::string_view kKdeDesktops[] = {"KDE"};
constexpr std::string_view kGnomeSettingsDesktops[] = {"GNOME", "UNITY", "X-CINNAMON"};

// What a source answers: the colours of a scheme, or KDE's own palette.
using Colors = std::variant<ColorScheme, QPalette>;

}  // namespace

// One reading of the desktop's colours: the sources asked in their order,
// each answering or passing to the next, until one answers or none is left.
// A child of the DesktopColorScheme it reads for, which drops it when a newer
// reading starts.
class ColorReading : public QObject {
public:
    ColorReading(const QDBusConnection& bus, const QVariant& changed, QString& portal, QObject* parent)
        : QObject(parent), bus(bus), changed(changed), portal(portal) {}

    void Pass();  // asks the next source
    void Answer(const Colors& colors) {
        answered_ = true;
        if (const auto* scheme = std::get_if<ColorScheme>(&colors))
            ApplyColorScheme(*scheme);
        else
            ApplyDesktopPalette(std::get<QPalette>(colors));
        deleteLater();
    }

    const QDBusConnection bus;
    const QVariant changed;  // the value SettingChanged sent, or invalid
    QString& portal;         // where the portal's unique name is kept

private:
    std::size_t next_ = 0;
    bool answered_ = false;
};

namespace {

void AskKdeFiles(ColorReading& reading) {
    if (!CurrentDesktopIsAny(kKdeDesktops)) return reading.Pass();
    if (std::optional<QPalette> palette = ReadKdePalette()) return reading.Answer(*palette);
    reading.Pass();
}

// Asks the portal's Settings interface through `method`, with a time limit;
// an error, or no answer in time, passes to the next source.
void AskPortal(ColorReading& reading, const char* method) {
    if (reading.changed.isValid()) return reading.Answer(ColorSchemeOf(reading.changed));
    if (!reading.bus.isConnected()) return reading.Pass();
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                                       QString::fromLatin1(kSettingsInterface), QString::fromLatin1(method));
    call << QString::fromLatin1(kAppearance) << QString::fromLatin1(kColorScheme);
    const int limit = int(kPortalAnswerLimit.count());
    auto* watcher = new QDBusPendingCallWatcher(reading.bus.asyncCall(call, limit), &reading);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &reading,
                     [&reading](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         const QDBusPendingReply<QVariant> reply = *w;
                         // Whoever answered, but the bus itself (no such service) or Qt (the
                         // limit), is the portal: its signals are followed from now on.
                         const QString sender = reply.reply().service();
                         if (!sender.isEmpty() && sender != QLatin1String(kBusService))
                             reading.portal = sender;
                         if (reply.isError()) return reading.Pass();
                         reading.Answer(ColorSchemeOf(reply.value()));
                     });
}

void AskPortalReadOne(ColorReading& reading) { AskPortal(reading, "ReadOne"); }
// Portals before version 2 of the interface have Read() only.
void AskPortalRead(ColorReading& reading) { AskPortal(reading, "Read"); }

void AskGnomeSettings(ColorReading& reading) {
    if (!CurrentDesktopIsAny(kGnomeSettingsDesktops)) return reading.Pass();
    auto* gsettings = new BoundedProcess(&reading);
    QObject::connect(gsettings, &BoundedProcess::Answered, &reading, [&reading](const QByteArray& printed) {
        reading.Answer(GnomeSettingPrefersDark(QString::fromUtf8(printed)) ? ColorScheme::Dark
                                                                           : ColorScheme::Light);
    });
    // Ended comes after Answered too, when the reading has its answer.
    QObject::connect(gsettings, &BoundedProcess::Ended, &reading, [&reading, gsettings] {
        gsettings->deleteLater();
        reading.Pass();
    });
    gsettings->Start(QStringLiteral("gsettings"),
                     {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                      QString::fromLatin1(kColorScheme)});
}

// The sources of the desktop's colours, in the order they decide: the first
// that answers gives the colours. KDE's files carry the colours themselves,
// light or dark; the portal is every desktop's current interface; gsettings
// stands in where no portal answers.
struct ColorSource {
    const char* what;
    void (*ask)(ColorReading& reading);
};
constexpr ColorSource kColorSources[] = {
    {"KDE's kdeglobals files", &AskKdeFiles},
    {"the portal's Settings.ReadOne", &AskPortalReadOne},
    {"the portal's Settings.Read", &AskPortalRead},
    {"GNOME's interface settings through gsettings", &AskGnomeSettings},
};

}  // namespace

void ColorReading::Pass() {
    if (answered_) return;
    if (next_ == std::size(kColorSources)) {
        deleteLater();  // none answered: the colours stay as they are
        return;
    }
    kColorSources[next_++].ask(*this);
}

DesktopColorScheme::DesktopColorScheme(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {}

void DesktopColorScheme::Start() {
    // Changes first, so none falls between the read and its answer. With no
    // service named, Qt asks the bus nothing here (a service name it would
    // resolve with a call that waits up to 25 s); the sender is checked in
    // the slot instead.
    if (bus_.isConnected()) {
        bus_.connect(QString(), QString::fromLatin1(kPortalPath), QString::fromLatin1(kSettingsInterface),
                     QStringLiteral("SettingChanged"), this, SLOT(SettingChanged(QDBusMessage)));
        // A portal that ends and starts again (an upgrade, a crash) has a new
        // unique name: the bus tells it.
        bus_.connect(QString(), QStringLiteral("/org/freedesktop/DBus"), QString::fromLatin1(kBusService),
                     QStringLiteral("NameOwnerChanged"), {QString::fromLatin1(kPortalService)}, QString(),
                     this, SLOT(PortalOwnerChanged(QDBusMessage)));
        AskPortalOwner();
    }
    Read(QVariant());
}

void DesktopColorScheme::AskPortalOwner() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kBusService), QStringLiteral("/"),
                                       QString::fromLatin1(kBusService), QStringLiteral("GetNameOwner"));
    call << QString::fromLatin1(kPortalService);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, int(kPortalAnswerLimit.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QString> owner = *w;
        if (!owner.isError() && portal_.isEmpty()) portal_ = owner.value();
    });
}

void DesktopColorScheme::Read(const QVariant& changed) {
    delete reading_;
    reading_ = new ColorReading(bus_, changed, portal_, this);
    reading_->Pass();
}

void DesktopColorScheme::SettingChanged(const QDBusMessage& signal) {
    // Only the portal's own, once its name is known: before that, the answer
    // to come is newer than anything it sent.
    if (portal_.isEmpty() || signal.service() != portal_) return;
    const QVariantList arguments = signal.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != QLatin1String(kAppearance) ||
        arguments[1].toString() != QLatin1String(kColorScheme))
        return;
    // An invalid value would read as no change: it is no preference.
    Read(arguments[2].isValid() ? arguments[2] : QVariant(0));
}

void DesktopColorScheme::PortalOwnerChanged(const QDBusMessage& signal) {
    // Only the bus itself says who owns a name.
    if (signal.service() != QLatin1String(kBusService)) return;
    const QVariantList arguments = signal.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != QLatin1String(kPortalService)) return;
    portal_ = arguments[2].toString();
    // A portal started afresh may hold another preference than the last one
    // said: it is asked again.
    if (!portal_.isEmpty()) Read(QVariant());
}

namespace {

using BusOf = std::function<QDBusConnection()>;

void StartReading(QWidget& window, const BusOf& bus) { (new DesktopColorScheme(bus(), &window))->Start(); }

// Waits for the first expose of a window, which Qt answers by painting the
// window and flushing it at once, then starts the reading after that.
class AfterFirstExpose : public QObject {
public:
    AfterFirstExpose(QWindow& native, QWidget& window, BusOf bus)
        : QObject(&native), window_(window), bus_(std::move(bus)) {
        native.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                StartReading(window_, bus_);
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget& window_;
    const BusOf bus_;
};

void Follow(QWidget& window, BusOf bus) {
    QWindow* native = window.windowHandle();
    if (native && !native->isExposed())
        new AfterFirstExpose(*native, window, std::move(bus));
    else  // shown already, or never on screen
        QTimer::singleShot(0, &window, [&window, bus = std::move(bus)] { StartReading(window, bus); });
}

}  // namespace

// The session bus is asked for when the reading starts, after the first
// frame, as the start of the program has settled it by then.
void FollowDesktopColorScheme(QWidget& window) {
    Follow(window, [] { return QDBusConnection::sessionBus(); });
}

void FollowDesktopColorScheme(QWidget& window, const QDBusConnection& bus) {
    Follow(window, [bus] { return bus; });
}

}  // namespace ui
