// SPDX-License-Identifier: Apache-2.0
// printer-settings-cli exchange PRINTER HEX [--read N] [--frame]
// printer-settings-cli exchange PRINTER HEX --driver [--read N]
//
// Sends one command to a printer the way the program does and prints the
// reply as upper-case hex pairs: by default over USB through the printer's
// port (compact hex conversion, the scheme's time-outs), with --driver
// through the driver data channel (stride conversion, capacity N, default
// 64, 0 = write only).

#include "comm/DriverChannel.h"
#include "comm/HexString.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "comm/UsbExchange.h"
#include "scheme/SchemeOptions2.h"

#include <QFile>
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliPrinter.h"

#include <QStringList>
#include <QTextStream>

namespace {

struct TExchangeArgs
{
    QString Printer;
    QString Hex;
    // The two routes read this differently: over USB both -1 and 0 mean that no reply is read,
    // while the driver route turns -1 into 64 and keeps 0.
    int ReadCount = -1;     // -1: not given
    bool Frame = false;
    bool Driver = false;
};

// Must stay above g_registered: objects in one source file are initialised in order of definition,
// and the registration copies this string at start-up.
const QString kUsage = QStringLiteral("PRINTER HEX [--read N] [--frame] | --driver [--read N]");

// Relies on the caller having parsed for exactly two positional words, since at(0) and at(1) are
// not checked here. On false, error holds the message and parsed is only partly filled.
bool ParseArgs(const TCliArguments &words, TExchangeArgs &parsed, QString &error)
{
    parsed.Frame = words.IsSet(QStringLiteral("frame"));
    parsed.Driver = words.IsSet(QStringLiteral("driver"));
    if (words.IsSet(QStringLiteral("read"))) {
        bool ok = false;
        parsed.ReadCount = words.Value(QStringLiteral("read")).toInt(&ok);
        // The number is read as decimal, so "0x10" fails through ok. Both ends are accepted: 0 and
        // 32768 pass, -1 and 32769 do not, which keeps the "not given" mark out of reach of the
        // user.
        if (!ok || parsed.ReadCount < 0 || parsed.ReadCount > 0x8000) {
            error = QStringLiteral("--read needs a count from 0 to 32768");
            return false;
        }
    }
    parsed.Printer = words.Positional().at(0);
    parsed.Hex = words.Positional().at(1);
    return true;
}

// The printer's scheme settings, or the scheme defaults when its scheme
// file cannot be found.
TTagSections SchemeSettings(const QString &printer)
{
    QString file;
    if (GetSchemeFileFromDriver(printer, file) && QFile::exists(file)) {
        TSchemeOptions2 scheme;
        scheme.LoadFromFile(file);
        return scheme.GlobalInfos();
    }
    // Only these three settings are given values here; the rest stay as a new TTagSections has
    // them.
    TTagSections defaults;
    defaults.ReadOnLastFail = 1;
    defaults.TimeOutPage = 3500;
    defaults.SleepBeforeRead = 30;
    return defaults;
}

// Why a by-name USB exchange would be refused, or empty.
QString UsbRefusal(const QString &printer)
{
    // The order matters: port and onLine are filled by the look-up, so they mean nothing until it
    // has succeeded, and an off-line printer is reported as such before its port name is judged.
    QString port;
    bool onLine = false;
    if (!GetPrinterPort(printer, port, onLine))
        return CliPrinter::QueueMissingText(printer);
    if (!onLine)
        return QStringLiteral("printer %1 is off-line").arg(printer);
    if (!IsUSBPortName(port))
        return QStringLiteral("printer %1 is not on a USB port (%2)").arg(printer, port);
    return QString();
}

int RunUsb(const TExchangeArgs &args, QTextStream &out, QTextStream &err)
{
    // Asked before anything is marked or sent, so a refused exchange leaves the printer recorded
    // as untouched.
    const QString refusal = UsbRefusal(args.Printer);
    if (!refusal.isEmpty()) {
        err << refusal << Qt::endl;
        return cliFailed;
    }
    TTagSections settings = SchemeSettings(args.Printer);
    // Set before the exchange and not after its success, because a failure may come when part of
    // the command has already gone out.
    CliOutcome::MarkPrinterWritten();   // any command at all may change the printer
    const bool read = args.ReadCount > 0;
    QByteArray reply;
    // With no reply wanted, count falls back to 1024 and the limit passed on is 1023; with --read
    // 64 they are 64 and 63.
    int count = read ? args.ReadCount : 1024;
    const int bufMax = count - 1;
    if (!UsbExchange::DoWriteAndReadPrinter(settings, args.Printer, args.Hex, reply, bufMax, count,
                                            read, false, 0, args.Frame)) {
        err << "exchange failed (no port, write error or no reply in time)" << Qt::endl;
        return cliFailed;
    }
    // When no reply was asked for, an empty array is converted whatever the buffer holds, since
    // count is then the fallback size and not a number of bytes the user wanted.
    out << HexString::FromBytes(read ? reply.left(count) : QByteArray()) << Qt::endl;
    return cliOk;
}

int RunDriver(const TExchangeArgs &args, QTextStream &out, QTextStream &err)
{
    QByteArray request;
    // Converted before the printer is marked as written, so malformed hex fails with nothing sent.
    // Unlike the USB route, which passes the text on as typed, this one needs a separator between
    // pairs, as in "1B 40".
    if (!HexString::StrideToBytes(args.Hex, request)) {
        err << "invalid hex string (pairs separated by one character)" << Qt::endl;
        return cliFailed;
    }
    // -1 becomes 64, while an explicit 0 is kept and makes the exchange write only.
    int length = args.ReadCount < 0 ? 64 : args.ReadCount;
    CliOutcome::MarkPrinterWritten();
    QByteArray reply;
    if (!DriverExchange(args.Printer, request, length, reply)) {
        err << QStringLiteral("driver exchange failed (code %1)").arg(DriverLastError()) << Qt::endl;
        return cliFailed;
    }
    out << HexString::FromBytes(reply.left(length)) << Qt::endl;
    return cliOk;
}


int RunExchangeCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    TCliArguments words(QStringLiteral("exchange"), kUsage,
                        {QCommandLineOption(QStringLiteral("read"), QStringLiteral("reply bytes to read"), QStringLiteral("N")),
                         QCommandLineOption(QStringLiteral("frame"), QStringLiteral("read until the frame's tail")),
                         QCommandLineOption(QStringLiteral("driver"), QStringLiteral("through the driver data channel"))});
    if (const auto result = words.Parse(args, 2, 2, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    TExchangeArgs parsed;
    QString error;
    if (!ParseArgs(words, parsed, error)) {
        err << error << Qt::endl;
        return cliUsage;
    }
    // Refused here because RunDriver never looks at Frame: without this test the option would be
    // dropped silently.
    if (parsed.Driver && parsed.Frame) {
        err << "--frame applies to USB exchanges only" << Qt::endl;
        return cliUsage;
    }
    return parsed.Driver ? RunDriver(parsed, out, err) : RunUsb(parsed, out, err);
}

[[maybe_unused]] const bool g_registered =
    CliCommands::Register({"exchange", kUsage,
                           "send one command over USB or the driver channel, print the reply",
                           RunExchangeCommand});

} // namespace
