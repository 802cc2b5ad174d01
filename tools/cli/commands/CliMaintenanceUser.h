// SPDX-License-Identifier: Apache-2.0
#pragma once

// The maintenance actions from a shell: the command line is the user's
// answer to every question, results go to stdout, refusals and failures to
// stderr, and a running wait writes one progress line per pass to stderr.

#include "functions/MaintenanceActions.h"

#include <QStringList>
#include <QTextStream>

#include <csignal>

class TCliMaintenanceUser : public IMaintenanceUser, public IWaitProgress
{
public:
    // `json`: the result messages are kept for one JSON document (and also
    // go to stderr), not printed on stdout.
    TCliMaintenanceUser(QTextStream &out, QTextStream &err, bool json = false)
        : m_Out(out), m_Err(err), m_Json(json) {}
    // The messages told, in order.
    const QStringList &Messages() const { return m_Messages; }

    bool Confirm(const QString &) override { return true; }
    void Tell(const QString &text, TNotice kind) override;
    // The shell commands run no head change, so there is nothing to ask.
    void AskHeadSerial() override {}
    IWaitProgress &Progress() override { return *this; }

    void Begin() override;
    void Pass(int secondsElapsed, bool bStatusRead, unsigned char byStatus) override;
    void End() override {}
    // True once SIGINT, SIGTERM or SIGHUP came while a TStopSignals scope was open.
    bool StopRequested() override;

private:
    QTextStream &m_Out;
    QTextStream &m_Err;
    bool m_Json = false;
    QStringList m_Messages;
};

// While it lives, SIGINT, SIGTERM and SIGHUP do not end the process but ask
// the running wait to stop, so that the action ends with its message (and a
// change is cancelled on the printer); SIGPIPE is ignored.
class TStopSignals
{
public:
    TStopSignals();
    ~TStopSignals();
    TStopSignals(const TStopSignals &) = delete;
    TStopSignals &operator=(const TStopSignals &) = delete;

private:
    struct sigaction m_OldInt {};
    struct sigaction m_OldTerm {};
    struct sigaction m_OldHup {};
    struct sigaction m_OldPipe {};
};

// The name of an action's end in JSON reports ("done", "failed", ...).
const char *ResultName(TActionStatus status);

// Exit code of an action: 0 when the printer did it; 3 when it failed or was
// cancelled after something was sent; 1 when it was refused or declined
// before; 128 + the signal when a stop signal came.
int ExitCodeOf(const TActionResult &result);
