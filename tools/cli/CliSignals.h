// SPDX-License-Identifier: Apache-2.0
#pragma once

// SIGINT, SIGTERM and SIGHUP (a dropped terminal or SSH session) held back
// while a command writes to a printer, so that the page under way is
// finished and reported; the command asks between pages whether one came
// and ends with 130, 143 or 129. SIGPIPE is ignored meanwhile: output to a
// closed pipe fails as a write error instead of ending the process before
// its report.

class TCliStopSignals
{
public:
    // From now on SIGINT and SIGTERM only ask for a stop.
    TCliStopSignals();
    // Back to their default action.
    ~TCliStopSignals();
    TCliStopSignals(const TCliStopSignals &) = delete;
    TCliStopSignals &operator=(const TCliStopSignals &) = delete;

    // A signal came since the object was made.
    bool StopRequested() const;
    // 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP, 0 when none came.
    int ExitCode() const;
};
