// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/CliQueue.h"

#include "base/AppState.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "functions/PortStatusReader.h"
#include "tools/cli/CliPrinter.h"

#include <QStringList>

namespace CliQueue {

// Short steps for the printer commands on top of CliPrinter and the port lookup; Open comes first,
// since OnLine takes the queue from g_strPrinterName, while AbsentPrinter asks about the queue it
// is given.
void ReportBoxesTo(QTextStream &err)
{
    CliPrinter::BoxesToErrorOutput(err);
}

bool Open(const QString &queue, QTextStream &err)
{
    // The order matters: PrepareWorkFiles sets g_strPrinterName, which LoadScheme reads, and a
    // failure there skips the scheme.
    return CliPrinter::PrepareWorkFiles(queue, err) && CliPrinter::LoadScheme(err);
}

int UsbPrinter(QTextStream &err)
{
    return CliPrinter::UsbPrinterOfQueue(err);
}

QString AbsentPrinter(const QString &queue)
{
    QString port;
    bool onLine = false;
    if (!GetPrinterPort(queue, port, onLine))
        return CliPrinter::QueueMissingText(queue);
    unsigned char status = 0;
    // A port that is not USB never gets the status read and counts as present.
    if (IsUSBPortName(port) && !TUSBStatusReader().ReadStatus(port, status))
        return QStringLiteral("the printer does not answer on its port (unplugged or switched off)");
    return QString();
}

bool OnLine(QTextStream &err)
{
    QString port;
    bool onLine = false;
    if (!GetPrinterPort(g_strPrinterName, port, onLine) || !onLine) {
        err << "printer-settings-cli: " << g_strPrinterName << " is not an on-line printer\n";
        return false;
    }
    return true;
}

} // namespace CliQueue
