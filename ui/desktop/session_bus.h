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

// Where a session bus is named (DBUS_SESSION_BUS_ADDRESS), asks it on a
// thread of its own whether it answers (a connection and its "Hello"), and if
// it does, connects Qt's session bus there. Qt's accessibility bridge
// connects to the session bus while the window is built and waits for the
// connection there; made in parallel with the toolkit's start, it is ready by
// then. The desktop's colour preference is read over it as well.
void ConnectSessionBusAside();

// Call on the GUI thread before any window exists. Waits until the bus
// answered or refused, at most kSessionBusAnswerLimit after
// ConnectSessionBusAside. A bus that did not answer is left for the whole
// run: Qt's session bus stays unconnected, so nothing waits for it (no
// accessibility bridge, no colour preference from the portal). The thread
// is never waited for again: it ends by itself, and never touches Qt once
// the bus has been left.
void SettleSessionBus();

}  // namespace ui
