// SPDX-License-Identifier: Apache-2.0
#include "platform/Spooler.h"

#include "platform/CupsSpooler.h"

#include <atomic>

namespace {
// Hands out the process's spooler: the pointer stored by SetSpooler while it is non-null, else the
// static CUPS object.
TCupsSpooler g_CupsSpooler;
std::atomic<ISpooler *> g_Spooler{nullptr};
} // namespace

ISpooler &Spooler()
{
    ISpooler *replaced = g_Spooler.load();
    return replaced ? *replaced : g_CupsSpooler;
}

void SetSpooler(ISpooler *spooler) { g_Spooler.store(spooler); }
