// SPDX-License-Identifier: Apache-2.0
#include "functions/GroupItemCommand.h"

#include "comm/Frames.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "comm/RawSend.h"
#include "platform/Trace.h"
#include "scheme/SchemeOptions2.h"

#include <algorithm>

namespace GroupItems {

namespace {
// Builds the hex text that sets a group of scheme-defined items and sends it to a USB printer, or
// reads a page of current values back through g_SchemeOptions. BuildGroupCommand joins the pieces
// made by BuildItemCommand as plain text; conversion to bytes happens only in SendGroupCommand,
// after the readiness checks.
constexpr int kFirstSubGroup = 1;
constexpr int kLastSubGroup = 64;
constexpr int kSubGroupPageOffset = 127;

// Index of the USB printer on a port, -1 when there is none.
int UsbPrinterOnPort(const QString &port)
{
    return IsUSBPortName(port) ? FindUSBPrinterIndexByPort(port) : -1;
}
} // namespace

bool SubGroupPage(int iSubGroup, uint8_t &page)
{
    // A refused sub-group leaves page unchanged.
    if (iSubGroup < kFirstSubGroup || iSubGroup > kLastSubGroup)
        return false;
    page = uint8_t(iSubGroup + kSubGroupPageOffset);
    return true;
}

QString SubGroupOutOfIndexText(int iSubGroup)
{
    return QStringLiteral("SubGroup out of index: %1").arg(iSubGroup);
}

int PreselectedPosition(const TSettingItem &item, int32_t value)
{
    return item.RuleValues.IndexOfValue(value);
}

QString BuildItemCommand(const TTagSections &settings, const TSettingItem &item, int listPosition)
{
    // An item with nothing selected (-1) adds no frame, so the printer keeps its value for that
    // item.
    if (listPosition < 0 || listPosition >= item.RuleValues.Count())
        return QString();
    const int32_t value = item.RuleValues.ValueAt(listPosition);
    QString text = item.SetInstruction.trimmed();
    if (item.nParameterByte == 1 || item.nParameterByte == 2) {
        // Going through uint8_t keeps a byte such as 0xC8 at two digits; a signed char would widen
        // and print as FFFFFFC8.
        for (char b : Frames::EncodeSetValue(item.nParameterByte, value))
            text += QString::asprintf(" %.2X", unsigned(uint8_t(b)));
    }
    // The closing blank separates this frame from the next item's or from the save instruction.
    return text + QLatin1Char(' ') + settings.InstructionTail + QLatin1Char(' ');
}

QString BuildGroupCommand(const TTagSections &settings, const QVector<TSettingItem> &items,
                          const QVector<int> &positions)
{
    QString text = settings.EnterInstruction + QLatin1Char(' ');
    // The shortest limit wins: 3 items with 2 positions give 2 frames, and 10 of each give 8.
    const int count = int(std::min<qsizetype>({items.size(), positions.size(), kMaxGroupItems}));
    for (int k = 0; k < count; ++k)
        text += BuildItemCommand(settings, items.at(k), positions.at(k));
    return text + settings.SaveInstruction;
}

bool ReadGroupValues(const QString &printerName, uint8_t page)
{
    QString port;
    if (!PrinterCheck::PortOnLine(printerName, port) || !g_SchemeOptions)
        return false;
    const int index = UsbPrinterOnPort(port);
    return index >= 0 && g_SchemeOptions->GetPrinterValues_ForPage(index, page);
}

TSendResult SendGroupCommand(const QString &printerName, IPortStatusReader &status,
                             const QString &commandText, TReadiness &refusal)
{
    const TPrinterReadiness ready = CheckPrinterReady(printerName, status, ReadinessChecks::PortAndBusy);
    // Set before any return, so the caller can read the state whatever the result is.
    refusal = ready.eResult;
    if (!ready.Ready())
        return TSendResult::NotReady;
    // A printer on another port gets this far only when it is ready; otherwise NotReady is
    // returned first.
    if (!ready.bUSBPort) {
        PS_TRACE("group stream not sent: %s is not on a USB port", qUtf8Printable(printerName));
        return TSendResult::NotUsbPort;
    }
    const int index = UsbPrinterOnPort(ready.PortName);
    if (index < 0)
        return TSendResult::Failed;
    QByteArray bytes;
    HexToAnsi(commandText, false, bytes);
    // Traced before the write, so the command is logged even if sending fails.
    PS_TRACE("準備寫入命令：%s", qUtf8Printable(commandText));
    return SendRawToUSBPrinter(bytes, index) ? TSendResult::Sent : TSendResult::Failed;
}

} // namespace GroupItems
