// printer-settings-cli ports
//
// The attached USB printers as the port choice lists them: manufacturer and
// model, " - ", port name; one per line.

#include "comm/PrinterDiscovery.h"

#include "tools/cli/CliCommand.h"

#include <QStringList>
#include <QTextStream>

namespace {

int RunPortsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (!args.isEmpty()) {
        err << "usage: ports" << Qt::endl;
        return cliUsage;
    }
    QStringList display;
    QStringList paths;
    ListUSBPrinters(display, paths, QStringLiteral(" - "));
    for (const QString &line : display)
        out << line << Qt::endl;
    return cliOk;
}

[[maybe_unused]] const bool g_registered =
    CliCommands::Register({"ports", "", "list the attached USB printers", RunPortsCommand});

} // namespace
