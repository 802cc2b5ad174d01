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

bool TakePageOption(QStringList &arguments, uint8_t fallback, uint8_t &page)
{
    page = fallback;
    const qsizetype option = arguments.indexOf(QStringLiteral("--page"));
    if (option < 0)
        return true;
    bool ok = false;
    const int value = arguments.value(option + 1).toInt(&ok, 10);
    if (!ok || value < 0 || value > 255)
        return false;
    page = uint8_t(value);
    arguments.remove(option, 2);
    return true;
}

bool TakeFlag(QStringList &arguments, const QString &flag)
{
    return arguments.removeAll(flag) > 0;
}

} // namespace CliQueue
