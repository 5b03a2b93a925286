// The session bus connection, made beside the start-up instead of in its way,
// and only where the bus answers.
#pragma once

#include <chrono>

namespace ui {

// How long the start waits for the session bus to answer, from the first
// question on. A bus on the same machine answers within a millisecond or two;
// one silent after this is stopped, hung or not a bus. Short, so that the
// window of a program on such a bus appears about when it would otherwise
// (a tenth of a second later); a bus that answers later still is left all
// the same.
inline constexpr std::chrono::milliseconds kSessionBusAnswerLimit{100};

// Where a session bus is named (DBUS_SESSION_BUS_ADDRESS), or, without a
// name, where the user's bus is in the runtime folder ($XDG_RUNTIME_DIR/bus,
// which libdbus takes then), asks it whether it answers. Call on the GUI
// thread as early in the start as can be, so that the question runs beside
// the rest of it.
void ConnectSessionBusAside();

// Call on the GUI thread before the QApplication is constructed: Qt 6.8
// connects to the session bus in the construction (its desktop services ask
// the portal), and its accessibility bridge does while the window is built,
// each waiting for the connection without a limit of ours. Waits until the
// bus answered or refused, at most kSessionBusAnswerLimit after
// ConnectSessionBusAside. A bus that answered is Qt's from then on: Qt
// connects to it on a thread of its own, ready by the time the accessibility
// bridge asks for it. One that did not is left for the whole run: Qt's
// session bus is made a failed connection before anything of Qt asks for it,
// so nothing waits for the bus (no accessibility bridge, no colour
// preference from the portal). A thread asking is never waited for again:
// it ends by itself, and never touches Qt once the bus has been left.
void SettleSessionBus();

}  // namespace ui
