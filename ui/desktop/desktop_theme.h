// Keeps Qt from loading its GTK platform theme on GTK-based desktops.
#pragma once

#include <string_view>

namespace ui {

// On a GTK-based desktop (XDG_CURRENT_DESKTOP naming GNOME, Cinnamon, Unity,
// MATE, Xfce or LXDE) Qt loads its GTK theme plugin, which starts all of GTK
// for native dialogs and GTK's font and icon settings; as the first GTK
// client of an X server, GTK also probes OpenGL and loads a software
// renderer. That roughly doubles the start-up time and adds 14 MiB, or 65 MiB
// the first time, for nothing the calculator uses: its look, colours and
// fonts are its own and it has no file dialogs. Qt's built-in GNOME theme
// gives the same desktop hints without GTK.

// True when Qt would pick the GTK theme for these environment values.
bool PicksGtkTheme(std::string_view platform_theme, std::string_view current_desktop);

// Call before the QApplication is constructed: asks for the built-in GNOME
// theme where Qt would pick the GTK one. Qt chooses its theme from
// XDG_CURRENT_DESKTOP during the construction, so that is hidden until
// RestoreDesktopEnvironment(). A theme named in QT_QPA_PLATFORMTHEME is kept.
void PreferBuiltInDesktopTheme();
// Call after the QApplication is constructed: puts the environment back.
void RestoreDesktopEnvironment();

}  // namespace ui
