// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/CliQueue.h"

#include "base/AppState.h"
#include "comm/PrinterDiscovery.h"
#include "tools/cli/CliPrinter.h"

#include <QStringList>

namespace CliQueue {

void ReportBoxesTo(QTextStream &err)
{
    CliPrinter::BoxesToErrorOutput(err);
}

bool Open(const QString &queue, QTextStream &err)
{
    return CliPrinter::PrepareWorkFiles(queue, err) && CliPrinter::LoadScheme(err);
}

int UsbPrinter(QTextStream &err)
{
    return CliPrinter::UsbPrinterOfQueue(err);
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
