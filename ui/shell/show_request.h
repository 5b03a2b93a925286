// The launcher's show request: how the main window first appears.
//
// A launcher on Windows may ask for a maximised or minimised start; no Linux
// launcher passes such a request, so the request is always "default" and the
// window opens as its layout says. The mapping stays in case one is added.
#pragma once

namespace ui {

inline constexpr int kShowMaximized = 3;
inline constexpr int kShowMinNoActive = 7;
inline constexpr int kShowDefault = 10;

enum class ShowState { AsLayout, Maximized, Minimized };

constexpr ShowState ShowStateFor(int show_request) {
    switch (show_request) {
        case kShowMaximized: return ShowState::Maximized;
        case kShowMinNoActive: return ShowState::Minimized;
        default: return ShowState::AsLayout;
    }
}

// Read once at start-up; see above.
constexpr int LauncherShowRequest() { return kShowDefault; }

}  // namespace ui
