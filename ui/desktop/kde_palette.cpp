#include "ui/desktop/kde_palette.h"

#include "ui/desktop/kde_globals.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <set>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ui {

namespace {

// The files one reading has read, and what is left of its budget.
struct Reading {
    std::set<std::pair<dev_t, ino_t>> read;
    qint64 budget = kKdeGlobalsBudget;
};

// The file's bytes when it is a regular file not read before in `reading` and
// within what is left of its budget, which it then takes. Opened without
// blocking (a FIFO or a device would wait for a writer or hardware), and
// checked on the open descriptor, so what is read is what was checked: the
// same file under another name (a symbolic link, a folder named twice) is
// known by its device and inode.
std::optional<QByteArray> ReadRegularFile(const QString& path, Reading& reading) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> content;
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= reading.budget &&
        reading.read.emplace(status.st_dev, status.st_ino).second) {
        reading.budget -= status.st_size;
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

}  // namespace

std::optional<QPalette> ReadKdePalette() {
    // The user's file first, then the system's: the first value found wins.
    // Each location once, however often XDG_CONFIG_DIRS names it.
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (QString& dir : dirs) dir = QDir::cleanPath(dir);
    dirs.removeDuplicates();
    Reading reading;
    std::vector<KdeValues> files;
    for (const QString& dir : dirs)
        if (const auto content = ReadRegularFile(QDir(dir).filePath(QStringLiteral("kdeglobals")), reading))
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
