// The application's icon: the program's MAINICON resource (32 x 32, 16
// colours), or the desktop's generic application icon when that is missing.
#pragma once

#include <QIcon>
#include <QString>

namespace ui {

inline constexpr char kMainIconResource[] = ":/MAINICON";
inline constexpr char kGenericApplicationIcon[] = "application-x-executable";

QIcon LoadMainIcon(const QString& resource = QString::fromLatin1(kMainIconResource));

}  // namespace ui
