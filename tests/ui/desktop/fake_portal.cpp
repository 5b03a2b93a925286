// A stand-in for the XDG desktop portal's settings, on the session bus it is
// started on: answers Settings.Read and Settings.ReadOne for
// org.freedesktop.appearance color-scheme and, for every line
// "color-scheme N" on standard input, takes N as the new value and emits
// SettingChanged. Prints "ready" once its name is on the bus.
//   fake_portal INITIAL_COLOR_SCHEME
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr char kAppearance[] = "org.freedesktop.appearance";
constexpr char kColorScheme[] = "color-scheme";

class Settings : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    Settings(QObject* parent, uint scheme) : QDBusAbstractAdaptor(parent), scheme_(scheme) {}

    void Set(uint scheme) {
        scheme_ = scheme;
        emit SettingChanged(QString::fromLatin1(kAppearance), QString::fromLatin1(kColorScheme),
                            QDBusVariant(QVariant::fromValue(scheme_)));
    }

public slots:
    QDBusVariant ReadOne(const QString& name_space, const QString& key, const QDBusMessage& message) {
        if (name_space != QLatin1String(kAppearance) || key != QLatin1String(kColorScheme)) {
            QDBusConnection::sessionBus().send(message.createErrorReply(
                QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting")));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(scheme_));
    }
    // The first version of the interface wraps the value once more.
    QDBusVariant Read(const QString& name_space, const QString& key, const QDBusMessage& message) {
        const QDBusVariant value = ReadOne(name_space, key, message);
        return QDBusVariant(QVariant::fromValue(value));
    }

signals:
    void SettingChanged(const QString& name_space, const QString& key, const QDBusVariant& value);

private:
    uint scheme_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_portal INITIAL_COLOR_SCHEME\n");
        return 2;
    }
    QObject root;
    auto* settings = new Settings(&root, uint(std::stoul(argv[1])));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &root) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "fake_portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit();  // the test has gone
            return;
        }
        pending.append(buffer, std::size_t(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            const std::string prefix = "color-scheme ";
            if (line.rfind(prefix, 0) == 0) settings->Set(uint(std::stoul(line.substr(prefix.size()))));
            std::printf("set %s\n", line.c_str());
            std::fflush(stdout);
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}

#include "fake_portal.moc"
