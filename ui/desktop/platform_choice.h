// Which of Qt's platforms the program runs on. Where an X server answers,
// the program runs on X, also inside a Wayland session (through XWayland):
// there its window keeps its position and the desktop draws its frame. Only
// where no X server answers does it run on Wayland natively. A platform the
// user names (QT_QPA_PLATFORM or -platform) always wins.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ui {

// What the choice depends on: the environment, and whether the displays it
// names answer.
struct Displays {
    std::optional<std::string> qt_qpa_platform;  // QT_QPA_PLATFORM, if set
    bool x_answers = false;                      // the X server DISPLAY names
    bool wayland_answers = false;                // the compositor WAYLAND_DISPLAY names
};

// The platform to ask Qt for ("xcb", "wayland"), or nothing to leave the
// choice to Qt: when the user named one, or when no display answers (Qt then
// fails, and the start-up says what is missing). `arguments` is the command
// line, the program's name first.
std::optional<std::string> ChoosePlatform(const Displays& displays, std::span<const char* const> arguments);

// Whether a server accepts a connection on the local socket a display name
// leads to. A DISPLAY naming another host is taken as answering (the X
// library will try it); an empty or unset name answers nothing.
bool XServerAnswers(const char* display);
bool WaylandCompositorAnswers(const char* wayland_display, const char* runtime_dir);

// The environment as it is now, with the displays tried.
Displays CurrentDisplays();

}  // namespace ui
