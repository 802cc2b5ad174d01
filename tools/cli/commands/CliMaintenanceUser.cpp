// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/commands/CliMaintenanceUser.h"

#include "tools/cli/CliCommand.h"

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void RequestStop(int)
{
    g_stopRequested = 1;
}

} // namespace

TStopSignals::TStopSignals()
{
    g_stopRequested = 0;
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_OldInt);
    sigaction(SIGTERM, &action, &m_OldTerm);
}

TStopSignals::~TStopSignals()
{
    sigaction(SIGINT, &m_OldInt, nullptr);
    sigaction(SIGTERM, &m_OldTerm, nullptr);
}

bool TCliMaintenanceUser::StopRequested()
{
    return g_stopRequested != 0;
}

void TCliMaintenanceUser::Tell(const QString &text, TNotice kind)
{
    QTextStream &stream = kind == TNotice::Information ? m_Out : m_Err;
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

int ExitCodeOf(const TActionResult &result)
{
    return result.eStatus == TActionStatus::Done ? cliOk : cliFailed;
}
