// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/commands/CliMaintenanceUser.h"

#include "tools/cli/CliCommand.h"

namespace {

// Connects a maintenance action to the command line: messages and waiting progress go to the
// streams, a signal becomes a request to stop, and the result becomes a word and an exit code. The
// handler only stores the signal in g_stopRequested, which StopRequested and ExitCodeOf read. The
// TStopSignals object must exist before the action starts, as its constructor clears that flag.
volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void RequestStop(int signal)
{
    if (g_stopRequested == 0)
        g_stopRequested = signal;
}

} // namespace

TStopSignals::TStopSignals()
{
    g_stopRequested = 0;
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // The earlier actions are saved so that the destructor can put back exactly what was there.
    // Without SA_RESTART in the flags, a blocking system call may return early with EINTR.
    sigaction(SIGINT, &action, &m_OldInt);
    sigaction(SIGTERM, &action, &m_OldTerm);
    sigaction(SIGHUP, &action, &m_OldHup);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &m_OldPipe);
}

TStopSignals::~TStopSignals()
{
    sigaction(SIGINT, &m_OldInt, nullptr);
    sigaction(SIGTERM, &m_OldTerm, nullptr);
    sigaction(SIGHUP, &m_OldHup, nullptr);
    sigaction(SIGPIPE, &m_OldPipe, nullptr);
}

bool TCliMaintenanceUser::StopRequested()
{
    return g_stopRequested != 0;
}

void TCliMaintenanceUser::Tell(const QString &text, TNotice kind)
{
    m_Messages << text;
    // With m_Json set, information goes to m_Err too, which keeps these notices out of m_Out.
    QTextStream &stream = kind == TNotice::Information && !m_Json ? m_Out : m_Err;
    stream << text << Qt::endl;
}

void TCliMaintenanceUser::Begin()
{
    m_Err << "waiting for the printer" << Qt::endl;
}

void TCliMaintenanceUser::Pass(int secondsElapsed, bool bStatusRead, unsigned char byStatus)
{
    m_Err << "waiting: " << secondsElapsed << " s, status "
          << (bStatusRead ? QString::asprintf("0x%02X", unsigned(byStatus)) : QStringLiteral("-"))
          << Qt::endl;
}

const char *ResultName(TActionStatus status)
{
    switch (status) {
    case TActionStatus::Done: return "done";
    case TActionStatus::Declined: return "declined";
    case TActionStatus::Refused: return "refused";
    case TActionStatus::Failed: return "failed";
    case TActionStatus::InvalidSerial: return "invalid-serial";
    case TActionStatus::Cancelled: return "cancelled";
    case TActionStatus::NoAction: break;
    }
    return "no-action";
}

int ExitCodeOf(const TActionResult &result)
{
    // A failed send or a lost wait may have left the action under way; a
    // cancelled change sent its cancel command: the printer was written.
    const bool written = result.eStatus == TActionStatus::Done || result.eStatus == TActionStatus::Failed
                         || result.eStatus == TActionStatus::Cancelled;
    if (written)
        CliOutcome::MarkPrinterWritten();
    // A signal outranks the result, even Done: SIGTERM gives 128 + 15 = 143.
    if (g_stopRequested != 0)
        return 128 + int(g_stopRequested);
    if (result.eStatus == TActionStatus::Done)
        return cliOk;
    // Failed and Cancelled end as incomplete; Declined, Refused, InvalidSerial and NoAction as
    // failed.
    return written ? cliIncomplete : cliFailed;
}
