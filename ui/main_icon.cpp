/*
 * A resource that cannot be loaded gives a null pixmap, which selects the theme's icon.
 */
#include "ui/main_icon.h"

#include <QPixmap>

namespace ui {

QIcon LoadMainIcon(const QString& resource) {
    QPixmap image(resource);
    if (image.isNull()) return QIcon::fromTheme(QString::fromLatin1(kGenericApplicationIcon));
    return QIcon(image);
}

}  // namespace ui
