/*
 * Reduces a D-Bus value or a printed setting to dark or not dark, with not dark as the answer to
 * anything unexpected.
 */
#include "ui/desktop/color_preference.h"

#include <QDBusVariant>

namespace ui {

namespace {

constexpr int kPreferDark = 1;

}  // namespace

ColorScheme ColorSchemeOf(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    switch (value.userType()) {
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return value.toLongLong() == kPreferDark ? ColorScheme::Dark : ColorScheme::Light;
        default: return ColorScheme::Light;
    }
}

bool GnomeSettingPrefersDark(const QString& printed) {
    // The single quotes are part of the match; trimming drops the line end after them.
    return printed.trimmed() == QStringLiteral("'prefer-dark'");
}

}  // namespace ui
