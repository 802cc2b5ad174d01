// printer-settings-cli status PRINTER
//
// port=<port name> online=<0|1> usb=<0|1> status=0x<byte>
// (status=none when the port status cannot be read).

#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "comm/USBPrinterPort.h"
#include "platform/UsbAccess.h"

#include "tools/cli/CliCommand.h"

#include <QStringList>
#include <QTextStream>

namespace {

int RunStatusCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "usage: status PRINTER" << Qt::endl;
        return cliUsage;
    }
    QString port;
    bool onLine = false;
    if (!GetPrinterPort(args[0], port, onLine)) {
        err << QStringLiteral("printer %1 not found").arg(args[0]) << Qt::endl;
        return cliFailed;
    }
    const bool usb = IsUSBPortName(port);
    unsigned char status = 0;
    const bool known = usb && TUSBPrinterPort(true).GetPrinterStatusByte(port, status);
    if (usb && !known)
        WarnIfUsbAccessDenied();
    out << QStringLiteral("port=%1 online=%2 usb=%3 status=%4")
               .arg(port)
               .arg(onLine ? 1 : 0)
               .arg(usb ? 1 : 0)
               .arg(known ? QString::asprintf("0x%02X", unsigned(status)) : QStringLiteral("none"))
        << Qt::endl;
    return cliOk;
}

[[maybe_unused]] const bool g_registered =
    CliCommands::Register({"status", "PRINTER", "print the port, on-line state and USB port status of a printer",
                           RunStatusCommand});

} // namespace
