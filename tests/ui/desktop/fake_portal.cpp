// A stand-in for the XDG desktop portal's settings, on the session bus it is
// started on: answers Settings.Read and Settings.ReadOne for
// org.freedesktop.appearance color-scheme and, for every line "KEY VALUE" on
// standard input, emits SettingChanged for that key of the appearance
// namespace, taking VALUE as color-scheme's new value for that key. A VALUE
// is a uint32 ("1"), a string ("'1'") or a double ("1.0"). With --old it
// plays a portal before version 2 of the interface, which has no ReadOne.
// Prints "ready" once its name is on the bus, "set LINE" for each line, and
// "read METHOD" for each read it answers.
//   fake_portal [--old] INITIAL_COLOR_SCHEME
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

// "1" a uint32, "'1'" a string, "1.0" a double.
QVariant ValueOf(const std::string& text) {
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        return QString::fromStdString(text.substr(1, text.size() - 2));
    if (text.find('.') != std::string::npos) return std::stod(text);
    return uint(std::stoul(text));
}

class Settings : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    Settings(QObject* parent, QVariant scheme, bool old)
        : QDBusAbstractAdaptor(parent), scheme_(scheme), old_(old) {}

    void Set(const QString& key, const QVariant& value) {
        if (key == QLatin1String(kColorScheme)) scheme_ = value;
        emit SettingChanged(QString::fromLatin1(kAppearance), key, QDBusVariant(value));
    }

public slots:
    QDBusVariant ReadOne(const QString& name_space, const QString& key, const QDBusMessage& message) {
        if (old_) {
            message.setDelayedReply(true);  // the error is the reply
            QDBusConnection::sessionBus().send(message.createErrorReply(
                QDBusError::UnknownMethod, QStringLiteral("No such method 'ReadOne'")));
            return {};
        }
        return Value(name_space, key, message);
    }
    // The first version of the interface wraps the value once more.
    QDBusVariant Read(const QString& name_space, const QString& key, const QDBusMessage& message) {
        return QDBusVariant(QVariant::fromValue(Value(name_space, key, message)));
    }

signals:
    void SettingChanged(const QString& name_space, const QString& key, const QDBusVariant& value);

private:
    QDBusVariant Value(const QString& name_space, const QString& key, const QDBusMessage& message) {
        std::printf("read %s\n", qPrintable(message.member()));
        std::fflush(stdout);
        if (name_space != QLatin1String(kAppearance) || key != QLatin1String(kColorScheme)) {
            message.setDelayedReply(true);
            QDBusConnection::sessionBus().send(message.createErrorReply(
                QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting")));
            return {};
        }
        return QDBusVariant(scheme_);
    }

    QVariant scheme_;
    bool old_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bool old = argc == 3 && std::string(argv[1]) == "--old";
    if (argc != 2 && !old) {
        std::fprintf(stderr, "usage: fake_portal [--old] INITIAL_COLOR_SCHEME\n");
        return 2;
    }
    QObject root;
    auto* settings = new Settings(&root, ValueOf(argv[argc - 1]), old);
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
            const std::size_t space = line.find(' ');
            if (space != std::string::npos)
                settings->Set(QString::fromStdString(line.substr(0, space)), ValueOf(line.substr(space + 1)));
            std::printf("set %s\n", line.c_str());
            std::fflush(stdout);
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}

#include "fake_portal.moc"
