// SPDX-License-Identifier: Apache-2.0
#pragma once

// The wait while the printer cleans or changes its head or ink box: a loop
// of at most 901 one-second passes. On a USB port the status byte is read
// each pass and the wait ends as soon as it cannot be read (bStatusLost) or
// is neither the code of the running action nor busy (1F); other ports have
// no status, so every pass runs (about 15 minutes). Only a wait that ends
// at ready (18) is a success (WaitSucceeded); the caller names any other
// last state. Sleeps go through the injectable clock.

#include "functions/PortStatusReader.h"

#include <QString>

// What the user sees of a running wait (the waiting window, or progress
// lines of the command-line tool). Pass() is also where a window processes
// its pending messages, so it stays alive.
class IWaitProgress
{
public:
    virtual ~IWaitProgress() = default;
    virtual void Begin() = 0;
    // Once per pass, before its sleep; the status only when one was read.
    virtual void Pass(int secondsElapsed, bool bStatusRead, unsigned char byStatus) = 0;
    virtual void End() = 0;
    // Asked once per pass: true when the user wants the wait to end now
    // (Ctrl-C or SIGTERM in the command-line tool).
    virtual bool StopRequested() { return false; }
};

enum class TWaitKind { Cleaning, HeadChange, BoxChange };

struct TWaitResult
{
    int nPasses = 0;
    bool bStatusRead = false;      // byLastStatus holds the last status read
    unsigned char byLastStatus = 0;
    // A USB printer whose status could no longer be read (unplugged,
    // switched off): the end of the action was not seen.
    bool bStatusLost = false;
    // The user ended the wait before the printer was done.
    bool bStopped = false;
};

constexpr int kMaintenanceWaitPasses = 901;

// The printer went back to ready (or has no status to read, on a port
// other than USB, and every pass ran); false for a lost status, a stopped
// wait and every other state.
bool WaitSucceeded(const TWaitResult &wait);

TWaitResult MaintenanceWait(TWaitKind kind, const QString &portName, bool bUSBPort,
                            IPortStatusReader &status, IWaitProgress &progress);
