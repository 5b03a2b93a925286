#!/usr/bin/env bash
# The controls' screen reader tests need accessibility active, which Qt takes
# from the accessibility bus: they run on a virtual X server with a window
# manager, beside a private session bus with the accessibility bus on it.
#   screen_reader_events.sh TESTS
set -uo pipefail
tests=$1
test_name=screen_reader_events
# shellcheck source=tests/support/session.sh
. "$(dirname "$0")/../../support/session.sh"

start_x_session
start_accessibility_bus
QT_QPA_PLATFORM=xcb timeout 120 "$tests" || fail "the tests failed (see above), or took over 120 s"
