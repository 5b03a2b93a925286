#include "ui/desktop/kde_palette.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QStandardPaths>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ui {

namespace {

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

// The file's bytes when it is a regular file within the size limit. Opened
// without blocking (a FIFO or a device would wait for a writer or hardware),
// and checked on the open descriptor, so what is read is what was checked.
std::optional<QByteArray> ReadRegularFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> content;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kKdeGlobalsSizeLimit) {
        // One byte more than the size told: a file that grew meanwhile is refused.
        QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
        qsizetype filled = 0;
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data() + filled, std::size_t(bytes.size() - filled));
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) {
                bytes.truncate(filled);
                content = std::move(bytes);
            }
            if (n <= 0) break;
            filled += n;
            if (filled == bytes.size()) break;  // grew past its size
        }
    }
    ::close(fd);
    return content;
}

// The values of one file for the keys of kKdeEntries, in their order, as
// KDE writes them: "[Group]" lines, then "Key=Value" lines.
using KdeValues = std::array<QByteArray, kKdeEntries.size()>;
KdeValues ParseKdeGlobals(const QByteArray& text) {
    KdeValues values;
    QByteArray group;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            group = line.endsWith(']') ? line.mid(1, line.size() - 2) : QByteArray();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        for (std::size_t i = 0; i < kKdeEntries.size(); ++i)
            if (group == kKdeEntries[i].group && key == kKdeEntries[i].key)
                values[i] = line.mid(equals + 1).trimmed();
    }
    return values;
}

std::optional<QColor> KdeColor(const QByteArray& value) {
    const QList<QByteArray> parts = value.split(',');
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
    std::vector<KdeValues> files;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        if (const auto content = ReadRegularFile(QDir(dir).filePath(QStringLiteral("kdeglobals"))))
            files.push_back(ParseKdeGlobals(*content));
    QPalette palette = QGuiApplication::palette();
    bool any = false;
    for (std::size_t i = 0; i < kKdeEntries.size(); ++i)
        for (const KdeValues& values : files)
            if (const auto color = KdeColor(values[i])) {
                palette.setColor(kKdeEntries[i].role, *color);
                any = true;
                break;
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

}  // namespace ui
