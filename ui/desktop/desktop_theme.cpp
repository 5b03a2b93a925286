#include "ui/desktop/desktop_theme.h"

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <optional>

#include "ui/desktop/current_desktop.h"

namespace ui {
namespace {

// The desktops for which Qt prefers its GTK theme.
constexpr std::array<std::string_view, 6> kGtkDesktops = {"GNOME", "X-CINNAMON", "UNITY",
                                                          "MATE",  "XFCE",       "LXDE"};

// XDG_CURRENT_DESKTOP while it is hidden; empty optional when nothing is hidden.
std::optional<QByteArray> hidden_desktop;

}  // namespace

bool PicksGtkTheme(std::string_view platform_theme, std::string_view current_desktop) {
    if (!platform_theme.empty()) return false;  // the user's choice
    return NamesAnyDesktop(current_desktop, kGtkDesktops);
}

void PreferBuiltInDesktopTheme() {
    const QByteArray theme = qgetenv("QT_QPA_PLATFORMTHEME");
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    if (!PicksGtkTheme(std::string_view(theme.constData(), theme.size()),
                       std::string_view(desktop.constData(), desktop.size())))
        return;
    hidden_desktop = desktop;
    qputenv("QT_QPA_PLATFORMTHEME", "gnome");
    // A desktop Qt has no theme plugin for, so the named theme is the one built.
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
}

void RestoreDesktopEnvironment() {
    if (!hidden_desktop) return;
    qputenv("XDG_CURRENT_DESKTOP", *hidden_desktop);
    qunsetenv("QT_QPA_PLATFORMTHEME");
    hidden_desktop.reset();
}

}  // namespace ui
