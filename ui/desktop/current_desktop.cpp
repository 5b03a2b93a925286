/*
 * Matches the session's colon-separated desktop list against a caller's names, reading the
 * environment anew on each call, so a later qputenv changes the answer.
 */
#include "ui/desktop/current_desktop.h"

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <cctype>

namespace ui {

namespace {

// Sizes are compared first: std::equal gets no end for `b` and would read past a shorter one.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // A plain char may be negative, which toupper does not accept.
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool NamesAnyDesktop(std::string_view current_desktop, std::span<const std::string_view> desktops) {
    // Tried in order, one name between colons at a time.
    while (!current_desktop.empty()) {
        const std::size_t colon = current_desktop.find(':');
        const std::string_view name = current_desktop.substr(0, colon);
        if (std::any_of(desktops.begin(), desktops.end(),
                        [&](std::string_view desktop) { return SameLetters(name, desktop); }))
            return true;
        if (colon == std::string_view::npos) break;
        // For "ubuntu:GNOME" colon is 6, so 7 characters go and "GNOME" is left.
        current_desktop.remove_prefix(colon + 1);
    }
    return false;
}

bool CurrentDesktopIsAny(std::span<const std::string_view> desktops) {
    // Held here because the view points into its bytes; unset reads as empty and matches nothing.
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    return NamesAnyDesktop(std::string_view(desktop.constData(), std::size_t(desktop.size())), desktops);
}

}  // namespace ui
