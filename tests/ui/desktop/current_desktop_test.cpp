// Which desktops an XDG_CURRENT_DESKTOP value names.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>
#include <string_view>

#include "ui/desktop/current_desktop.h"

namespace {

constexpr std::string_view kDesktops[] = {"KDE", "X-CINNAMON"};

// The value is a colon-separated list in which empty entries count for nothing: "::KDE" still
// names KDE, while ":" names no desktop.
TEST(CurrentDesktop, AnyNameOfTheListWholeAndInAnyCase) {
    const struct {
        const char* current_desktop;
        bool named;
    } cases[] = {
        // clang-format off
        {"KDE", true},
        {"kde", true},
        {"X-Cinnamon", true},
        {"ubuntu:KDE", true},  // a later name of the list
        {"KDE:ubuntu", true},
        {"", false},
        {":", false},
        {"::KDE", true},
        {"KDE-ish", false},  // whole names only
        {"XKDE", false},
        {"GNOME", false},
        {"ubuntu:GNOME", false},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::NamesAnyDesktop(c.current_desktop, kDesktops), c.named) << c.current_desktop;
}

// Changes the variable between calls in one process, so an answer remembered from the first call
// would fail the second. The first value also puts the match second in the list and in lower case.
TEST(CurrentDesktop, ReadsTheEnvironmentAsItIsNow) {
    const QByteArray before = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:kde");
    EXPECT_TRUE(ui::CurrentDesktopIsAny(kDesktops));
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    EXPECT_FALSE(ui::CurrentDesktopIsAny(kDesktops));
    qunsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_FALSE(ui::CurrentDesktopIsAny(kDesktops));
    // qgetenv returns a null array only for an unset variable, so one that was set but empty is
    // restored too, and an unset one stays unset.
    if (!before.isNull()) qputenv("XDG_CURRENT_DESKTOP", before);
}

}  // namespace
