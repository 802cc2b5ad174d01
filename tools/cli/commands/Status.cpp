// SPDX-License-Identifier: Apache-2.0
// printer-settings-cli status PRINTER [--json]
//
// port=<port name> online=<0|1> usb=<0|1> status=0x<byte>
// (status=none when the port status cannot be read: then the exit status
// is 1, since the printer cannot be asked).
// --json: {"printer", "port", "online": bool, "usb": bool, "status": N or null}.
// Exit 1 when a USB printer's status cannot be read: the reason (busy,
// unplugged, no permission) goes to standard error.

#include "comm/PortFault.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "comm/USBPrinterPort.h"
#include "platform/UsbAccess.h"

#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliJson.h"
#include "tools/cli/CliPrinter.h"

#include <QStringList>
#include <QTextStream>

namespace {

const QString kUsage = QStringLiteral("PRINTER [--json]");

int RunStatusCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("status"), kUsage, {CliOption::Json()});
    if (const auto result = parsed.Parse(args, 1, 1, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    const QString printer = parsed.Positional().first();
    QString port;
    bool onLine = false;
    if (!GetPrinterPort(printer, port, onLine)) {
        err << "printer-settings-cli: " << CliPrinter::QueueMissingText(printer) << Qt::endl;
        return cliFailed;
    }
    const bool usb = IsUSBPortName(port);
    unsigned char status = 0;
    const bool known = usb && TUSBPrinterPort(true).GetPrinterStatusByte(port, status);
    if (usb && !known) {
        WarnIfUsbAccessDenied();
        err << "printer-settings-cli: "
            << PortFaultTextOr(QStringLiteral("the printer's status could not be read")) << Qt::endl;
    }
    const int exitCode = usb && !known ? cliFailed : cliOk;
    if (parsed.IsSet(QStringLiteral("json"))) {
        CliJson::Print(out, QJsonObject{{"printer", printer},
                                        {"port", port},
                                        {"online", onLine},
                                        {"usb", usb},
                                        {"status", known ? QJsonValue(int(status)) : QJsonValue(QJsonValue::Null)}});
        return exitCode;
    }
    out << QStringLiteral("port=%1 online=%2 usb=%3 status=%4")
               .arg(port)
               .arg(onLine ? 1 : 0)
               .arg(usb ? 1 : 0)
               .arg(known ? QString::asprintf("0x%02X", unsigned(status)) : QStringLiteral("none"))
        << '\n';
    return exitCode;
}

[[maybe_unused]] const bool g_registered =
    CliCommands::Register({"status", kUsage, "print the port, on-line state and USB port status of a printer",
                           RunStatusCommand});

} // namespace
