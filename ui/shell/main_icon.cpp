/*
 * Remembers the registered XPM pointer without copying the data and decodes it anew on each load.
 */
#include "ui/shell/main_icon.h"

#include <QImage>
#include <QPixmap>

namespace ui {

namespace {
// Constant-initialised, so a registration made during static initialisation is not overwritten
// later.
const char* const* main_icon = nullptr;
}  // namespace

IconResource::IconResource(const char* const* xpm) { main_icon = xpm; }

QIcon LoadMainIcon() { return LoadMainIcon(main_icon); }

QIcon LoadMainIcon(const char* const* xpm) {
    const QImage image = xpm ? QImage(xpm) : QImage();
    if (image.isNull()) return QIcon::fromTheme(QString::fromLatin1(kGenericApplicationIcon));
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace ui
