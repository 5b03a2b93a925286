// Which desktop the session runs, as XDG_CURRENT_DESKTOP names it: a
// colon-separated list of names, the most specific first ("ubuntu:GNOME").
#pragma once

#include <span>
#include <string_view>

namespace ui {

// Whether the list `current_desktop` names any of `desktops`; names are
// compared whole, their letters without regard to case.
bool NamesAnyDesktop(std::string_view current_desktop, std::span<const std::string_view> desktops);

// The same for this process's XDG_CURRENT_DESKTOP as it is now.
bool CurrentDesktopIsAny(std::span<const std::string_view> desktops);

}  // namespace ui
