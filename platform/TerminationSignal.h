// SPDX-License-Identifier: Apache-2.0
#pragma once

// SIGTERM and SIGINT carried into the event loop. The signal handler only
// writes the signal number into a socket pair (nothing else is safe in a
// handler); a notifier on the other end calls `handler` from the event
// loop of the thread that installed it.

#include <functional>

namespace TerminationSignal {

// Replaces the handlers of SIGTERM and SIGINT; a second call replaces the
// function only. False when the socket pair or a handler cannot be set up.
bool Install(std::function<void(int signal)> handler);

} // namespace TerminationSignal
