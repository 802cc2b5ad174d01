// SPDX-License-Identifier: Apache-2.0
#include "platform/TerminationSignal.h"

#include "platform/Trace.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace TerminationSignal {
namespace {

// Carries SIGTERM and SIGINT into Qt's event loop. OnSignal writes the signal number as one byte
// to g_Pair[0]; the notifier watching g_Pair[1] then runs Deliver, which reads that byte and calls
// g_Handler, so SIGTERM arrives there as 15.
int g_Pair[2] = {-1, -1};
std::function<void(int)> g_Handler;

void OnSignal(int signal)
{
    const unsigned char byte = static_cast<unsigned char>(signal);
    // The socket is non-blocking: with a full buffer the byte is dropped instead of stalling the
    // interrupted thread.
    [[maybe_unused]] const ssize_t written = ::write(g_Pair[0], &byte, 1);
}

void Deliver()
{
    unsigned char byte = 0;
    if (::read(g_Pair[1], &byte, 1) == 1 && g_Handler)
        g_Handler(byte);
}

} // namespace

bool Install(std::function<void(int signal)> handler)
{
    g_Handler = std::move(handler);
    // An open pair means the notifier exists already; a second one would compete for the same
    // bytes.
    if (g_Pair[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_Pair) != 0) {
        PS_TRACE("termination signals: no socket pair");
        return false;
    }
    auto *notifier = new QSocketNotifier(g_Pair[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { Deliver(); });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace TerminationSignal
