// SPDX-License-Identifier: Apache-2.0
#pragma once

// SIGINT and SIGTERM held back while a command writes to a printer, so that
// the page under way is finished and reported; the command asks between
// pages whether one came and ends with 130 or 143.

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
    // 130 for SIGINT, 143 for SIGTERM, 0 when none came.
    int ExitCode() const;
};
