// SPDX-License-Identifier: Apache-2.0
#include "functions/NormalSet.h"

#include "base/GlobalString.h"
#include "comm/HexString.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "comm/RawSend.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "scheme/SchemeOptions2.h"

#include <algorithm>

namespace NormalSet {

namespace {

// Sends one menu item's hex command and classifies what happened. Run picks the route: the current
// port on the base page, the USB library for a USB printer that is found, otherwise the spooler.
// Only the USB route can go on to ReadBack, which waits, fetches the reply and has ReplyText cut
// out the bytes the item asks for. OutcomeText then supplies the message for the outcome.
constexpr int kReplyBufferMax = 1023;   // reply buffer of 1024 bytes, highest index
const char kJobName[] = "Printer setting job";

// Reads one entry of the item's rule list as a decimal number; text that does not parse in full,
// such as "0x10" or an empty entry, gives the fallback.
int RuleNumber(const TSettingItem &item, int entry, int fallback)
{
    bool ok = false;
    const int value = item.RuleValues.TitleAt(entry).trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

TOutcome ReadBack(TSchemeOptions2 &scheme, int usbPrinter, const TSettingItem &item,
                  QString &replyText)
{
    const TTagSections settings = scheme.GlobalInfos();
    Clock::Sleep(settings.SleepBeforeRead);
    QByteArray reply;
    // Goes in as the buffer size of 1024 and afterwards limits how much of the reply is used.
    int count = kReplyBufferMax + 1;
    // Nothing is written: the reply of the command just sent is read.
    const bool read = scheme.DoWriteAndReadPrinter(usbPrinter, QString(), reply, kReplyBufferMax, count,
                                                   true, false, int(settings.WriteReadDelay), true);
    replyText.clear();
    if (read) {
        replyText = ReplyText(reply.left(count), item);
        return TOutcome::Replied;
    }
    PS_TRACE("從打印機的返回數據頭部找不到正確的指令，返回不正確！");
    // A failed read still counts as Replied when the scheme switches confirmation off; the reply
    // text is then empty.
    return scheme.GlobalInfos().AffirmReadDisable ? TOutcome::Replied : TOutcome::NoReply;
}

} // namespace

QString ReplyText(const QByteArray &reply, const TSettingItem &item)
{
    // A negative start would index before the array, so it is raised to 0.
    const int first = std::max(RuleNumber(item, 0, 0), 0);
    const int count = RuleNumber(item, 1, int(reply.size()));
    // The sum is made in 64 bits so that a huge count cannot overflow. Start 2 and count 3 on a
    // 10-byte reply give end 5, so bytes 2, 3 and 4 are shown; on a 4-byte reply the end is 4. A
    // start past the reply leaves the loop with nothing to do.
    const int end = int(std::min<qint64>(qint64(first) + std::max(count, 0), reply.size()));
    QString text;
    for (int i = first; i < end; ++i)
        text += QString::asprintf("%.2X ", unsigned(uint8_t(reply.at(i))));
    return text;
}

TResult Run(TSchemeOptions2 &scheme, const QString &printerName, uint8_t page,
            const QString &currentPort, const TSettingItem &item)
{
    const QString command = item.SetInstruction.trimmed();
    QByteArray bytes;
    HexToAnsi(command, false, bytes);
    TResult result;
    // Decided before the printer lookup, so this page works without an installed or on-line
    // printer.
    if (page == PageCode::Base) {
        result.Outcome = WriteRawToPort(bytes, int(bytes.size()), currentPort) ? TOutcome::PortWritten
                                                                               : TOutcome::PortFailed;
        return result;
    }
    QString port;
    bool onLine = false;
    if (!GetPrinterPort(printerName, port, onLine) || !onLine)
        return result;   // NotFound
    // A port that is not USB, and a USB port for which no attached printer is found, both give -1
    // and take the spooler route below.
    const int usbPrinter = IsUSBPortName(port) ? FindUSBPrinterIndexByPort(port) : -1;
    if (usbPrinter < 0) {
        result.Outcome = SendRawToPrinter(printerName, bytes, QLatin1String(kJobName)) ? TOutcome::SpoolerSent
                                                                                        : TOutcome::SpoolerFailed;
        return result;
    }
    PS_TRACE("準備設置選項（%s）指令：%s", qUtf8Printable(item.Title), qUtf8Printable(command));
    if (!SendRawToUSBPrinter(bytes, usbPrinter)) {
        result.Outcome = TOutcome::UsbFailed;
        return result;
    }
    // Returns before ReadBack, so this item's success means only that the USB write went through.
    if (item.Icon == QLatin1String("Ink_Adjust")) {
        result.Outcome = TOutcome::UsbSentOnly;
        return result;
    }
    result.Outcome = ReadBack(scheme, usbPrinter, item, result.ReplyText);
    return result;
}

QString OutcomeText(TOutcome outcome, bool &error)
{
    // Failure is the default; each successful outcome has to clear the flag itself.
    error = true;
    switch (outcome) {
    case TOutcome::PortWritten:
    case TOutcome::UsbSentOnly:
        error = false;
        return g_GlobalString.SetPrinterSuccessI;
    case TOutcome::SpoolerSent:
        error = false;
        return g_GlobalString.SetPrinterCantAffirm;
    case TOutcome::PortFailed:
    case TOutcome::UsbFailed:
        return g_GlobalString.SetPrinterFail;
    case TOutcome::NotFound:
        return g_GlobalString.PrinterNotFound;
    case TOutcome::SpoolerFailed:
        return g_GlobalString.SetPrinterFailRetry;
    case TOutcome::NoReply:
        return g_GlobalString.SetPrinterTimeout;
    case TOutcome::Replied:
        // No message here: the caller shows the reply bytes from TResult instead.
        error = false;
        break;
    }
    return QString();
}

} // namespace NormalSet
