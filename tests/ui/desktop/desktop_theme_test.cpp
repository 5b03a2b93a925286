// Which environments make Qt load its GTK theme.
#include <gtest/gtest.h>

#include "ui/desktop/desktop_theme.h"

namespace {

TEST(DesktopTheme, GtkDesktopsWithoutAThemeOfTheUsersPickGtk) {
    const struct {
        const char* theme;
        const char* desktop;
        bool gtk;
    } cases[] = {
        // clang-format off
        {"", "GNOME", true},
        {"", "ubuntu:GNOME", true},  // any name of the list
        {"", "X-Cinnamon", true},
        {"", "XFCE", true},
        {"", "gnome", true},
        {"", "KDE", false},
        {"", "", false},
        {"", "GNOME-Flashback-ish", false},  // whole names only
        {"", ":", false},
        {"gtk3", "GNOME", false},  // the user's choice stands
        {"gnome", "GNOME", false},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::PicksGtkTheme(c.theme, c.desktop), c.gtk) << c.theme << " / " << c.desktop;
}

}  // namespace
