// The application's icon: the program's MAINICON resource (32 x 32, 16
// colours), or the desktop's generic application icon when that is missing.
#pragma once

#include <QIcon>

namespace ui {

inline constexpr char kGenericApplicationIcon[] = "application-x-executable";

// An XPM image compiled into the program. The program's one instance of it,
// named MAINICON, registers itself before main(); LoadMainIcon() reads it.
// Decoding XPM data is built into Qt's image code, so no image-format plugin
// is looked up or loaded for it.
struct IconResource {
    explicit IconResource(const char* const* xpm);
};

// The registered MAINICON, or `xpm` when given; the generic icon when there is
// none or it does not decode.
QIcon LoadMainIcon();
QIcon LoadMainIcon(const char* const* xpm);

}  // namespace ui
