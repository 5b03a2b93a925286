// The session bus connection, made beside the start-up instead of in its way.
#pragma once

namespace ui {

// Where a session bus is named (DBUS_SESSION_BUS_ADDRESS), starts connecting
// to it on a thread of its own. Qt's accessibility bridge connects to the
// session bus during the window's construction and waits for the connection
// there; made in parallel with the toolkit's start, the connection is ready
// by then. The desktop's colour preference is read over it as well.
void ConnectSessionBusAside();

// Waits for that thread, if one runs; call before the application ends.
void JoinSessionBusThread();

}  // namespace ui
