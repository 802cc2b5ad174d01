// SPDX-License-Identifier: Apache-2.0
#pragma once

// One exchange with a printer at a time on the whole machine, and the
// reply window: an exchange whose reply did not arrive leaves a deadline
// beside the printer's lock (when its reply, if it still comes, must have
// come). The next exchange with that printer, from any process, waits the
// window out before it drains and writes, so a late reply can never be
// taken for a later query's answer.
//
// The slot is flock() on the printer's ".exchange" file in the lock folder;
// the deadline is kept in that file, in milliseconds of the machine's
// monotonic clock.

#include <QString>

class TExchangeSlot
{
public:
    static constexpr int kDefaultWaitMs = 10000;
    // No window is longer than this, whatever a damaged file says.
    static constexpr int kLongestWindowMs = 60000;

    TExchangeSlot() = default;
    ~TExchangeSlot();
    TExchangeSlot(const TExchangeSlot &) = delete;
    TExchangeSlot &operator=(const TExchangeSlot &) = delete;

    // Takes the slot of `port`, waiting up to `waitMs` for another
    // exchange to end, then waits out an open reply window and closes it
    // (the caller drains next). False when the slot stayed taken or its
    // file cannot be used.
    bool Enter(const QString &port, int waitMs = kDefaultWaitMs);
    // The exchange's reply did not arrive within `timeoutMs`: the window
    // stays open that long from now.
    void ReplyMissed(int timeoutMs);
    void Leave();

    // How long Enter waited for a window (for traces and tests).
    int WindowWaitedMs() const { return m_WaitedMs; }

private:
    int m_fd = -1;
    int m_WaitedMs = 0;
};

// The deadline of `port`'s open reply window in milliseconds from now
// (0 when none is open), for tests and diagnostics.
int ReplyWindowRemainingMs(const QString &port);
