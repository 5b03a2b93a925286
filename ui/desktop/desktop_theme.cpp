#include "ui/desktop/desktop_theme.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace ui {
namespace {

// The desktops for which Qt prefers its GTK theme.
constexpr std::array<std::string_view, 6> kGtkDesktops = {"GNOME", "X-CINNAMON", "UNITY",
                                                          "MATE",  "XFCE",       "LXDE"};

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// XDG_CURRENT_DESKTOP while it is hidden; empty optional when nothing is hidden.
std::optional<QByteArray> hidden_desktop;

}  // namespace

bool PicksGtkTheme(std::string_view platform_theme, std::string_view current_desktop) {
    if (!platform_theme.empty()) return false;  // the user's choice
    // A colon-separated list of names, tried in order.
    while (!current_desktop.empty()) {
        const std::size_t colon = current_desktop.find(':');
        const std::string_view name = current_desktop.substr(0, colon);
        if (std::any_of(kGtkDesktops.begin(), kGtkDesktops.end(),
                        [&](std::string_view gtk) { return SameLetters(name, gtk); }))
            return true;
        if (colon == std::string_view::npos) break;
        current_desktop.remove_prefix(colon + 1);
    }
    return false;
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
