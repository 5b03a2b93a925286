/*
 * Splits kdeglobals text into raw values, one slot for each entry of kKdeEntries, and turns one
 * such value into a colour. Values stay unchecked until KdeColor, so ReadKdePalette can pass over
 * a malformed one and try the next file's.
 */
#include "ui/desktop/kde_globals.h"

#include <QList>

namespace ui {

KdeValues ParseKdeGlobals(const QByteArray& text) {
    KdeValues values;
    QByteArray group;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            // A header without its closing bracket empties the group, so the keys below it match
            // no entry instead of counting for the group before.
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

}  // namespace ui
