// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/CliSignals.h"

#include <csignal>

namespace {

// While a TCliStopSignals object lives, the handler just notes the signal here, and the command
// reads it through the object when it is ready to stop.
volatile std::sig_atomic_t g_StopSignal = 0;

void AskForStop(int signal)
{
    // The first signal is kept: SIGTERM after SIGINT still ends with 130.
    if (g_StopSignal == 0)
        g_StopSignal = signal;
}

void SetHandler(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: a signal never breaks the exchange
    // with the printer under way.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

TCliStopSignals::TCliStopSignals()
{
    g_StopSignal = 0;
    SetHandler(SIGINT, AskForStop);
    SetHandler(SIGTERM, AskForStop);
    SetHandler(SIGHUP, AskForStop);
    SetHandler(SIGPIPE, SIG_IGN);
}

TCliStopSignals::~TCliStopSignals()
{
    // Sets the defaults, not the earlier handlers, so two objects must not overlap: the first one
    // destroyed would end the protection of both.
    SetHandler(SIGINT, SIG_DFL);
    SetHandler(SIGTERM, SIG_DFL);
    SetHandler(SIGHUP, SIG_DFL);
    SetHandler(SIGPIPE, SIG_DFL);
}

bool TCliStopSignals::StopRequested() const
{
    return g_StopSignal != 0;
}

int TCliStopSignals::ExitCode() const
{
    return g_StopSignal == 0 ? 0 : 128 + int(g_StopSignal);
}
