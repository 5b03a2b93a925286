#include "ui/desktop/session_bus.h"

#include <QDBusConnection>
#include <QThread>
#include <QtGlobal>
#include <thread>

namespace ui {

namespace {
std::thread connecting;
}  // namespace

void ConnectSessionBusAside() {
    if (connecting.joinable() || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    // Qt takes the first thread that asks for its thread data as the main
    // thread: this one, before the other starts.
    QThread::currentThread();
    // Qt keeps the connection as the process's session bus; a failure is
    // kept too, as it would be when made later.
    connecting = std::thread([] { QDBusConnection::sessionBus(); });
}

void JoinSessionBusThread() {
    if (connecting.joinable()) connecting.join();
}

}  // namespace ui
