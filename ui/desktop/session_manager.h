// The X session manager, asked whether it answers before Qt connects to it.
#pragma once

#include <chrono>
#include <string_view>

namespace ui {

// How long the start waits for the session manager's first message. One on
// the same machine sends it as soon as it takes the connection, within a
// millisecond; one silent after this is stopped, hung or not a session
// manager. Qt's own connection (SmcOpenConnection, in the application
// object's construction) would wait for it without a limit, and retries a
// socket nobody listens on for a second, a refused TCP port for six.
inline constexpr std::chrono::milliseconds kSessionManagerAnswerLimit{100};

// Whether the session manager that `network_ids` names (SESSION_MANAGER's
// form: "transport/host:address", several separated by commas, tried in
// order as the ICE library tries them) answers before `deadline`: the first
// one that takes the connection sends ICE's byte-order message, as every
// session manager does at once on a new connection. Unix sockets ("local",
// "unix"; an address beginning with "@" is an abstract one) and TCP ("tcp",
// "inet", "inet6") at a numeric address or "localhost" are asked; a host
// name that would have to be looked up is not (a look-up has no time limit
// of ours), and counts as silent.
bool SessionManagerAnswers(std::string_view network_ids, std::chrono::steady_clock::time_point deadline);

// Call before the QApplication is constructed: where SESSION_MANAGER names a
// session manager that does not answer within kSessionManagerAnswerLimit,
// unsets it for the run, so that Qt leaves session management out instead
// of waiting for it.
void LeaveSilentSessionManager();

}  // namespace ui
