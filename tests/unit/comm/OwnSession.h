#pragma once

#include <unistd.h>

// The driver channel's block is named after the session, and one exchange
// runs at a time per session. CTest starts test processes in parallel within
// one session, so each test process that uses the channel takes a session of
// its own (this fails harmlessly when the process already leads a group, as
// when started by hand from a shell).
inline const bool g_ownSessionForChannelTests = [] {
    ::setsid();
    return true;
}();
