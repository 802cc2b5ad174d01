#include "tools/cli/commands/CliMaintenanceUser.h"

#include "tools/cli/CliCommand.h"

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
