#include "functions/GroupItemCommand.h"

#include "comm/Frames.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "comm/RawSend.h"
#include "platform/Trace.h"
#include "scheme/SchemeOptions2.h"

namespace GroupItems {

namespace {
constexpr int kFirstSubGroup = 1;
constexpr int kLastSubGroup = 64;
constexpr int kSubGroupPageOffset = 127;

// The printer's USB printer index, or a reason why there is none.
TSendResult UsbPrinterOf(const QString &printerName, int &index)
{
    QString port;
    bool onLine = false;
    if (!GetPrinterPort(printerName, port, onLine) || !onLine)
        return TSendResult::PrinterNotFound;
    if (!IsUSBPortName(port))
        return TSendResult::NotUsbPort;
    index = FindUSBPrinterIndexByPort(port);
    return index >= 0 ? TSendResult::Sent : TSendResult::Failed;
}
} // namespace

bool SubGroupPage(int iSubGroup, uint8_t &page)
{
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
    if (listPosition < 0 || listPosition >= item.RuleValues.Count())
        return QString();
    const int32_t value = item.RuleValues.ValueAt(listPosition);
    QString text = item.SetInstruction.trimmed();
    if (item.nParameterByte == 1 || item.nParameterByte == 2) {
        for (char b : Frames::EncodeSetValue(item.nParameterByte, value))
            text += QString::asprintf(" %.2X", unsigned(uint8_t(b)));
    }
    return text + QLatin1Char(' ') + settings.InstructionTail + QLatin1Char(' ');
}

QString BuildGroupCommand(const TTagSections &settings, const QVector<TSettingItem> &items,
                          const QVector<int> &positions)
{
    QString text = settings.EnterInstruction + QLatin1Char(' ');
    const int count = int(qMin(qMin(items.size(), positions.size()), qsizetype(kMaxGroupItems)));
    for (int k = 0; k < count; ++k)
        text += BuildItemCommand(settings, items.at(k), positions.at(k));
    return text + settings.SaveInstruction;
}

bool ReadGroupValues(const QString &printerName, uint8_t page)
{
    int index = -1;
    if (UsbPrinterOf(printerName, index) != TSendResult::Sent || !g_SchemeOptions)
        return false;
    return g_SchemeOptions->GetPrinterValues_ForPage(index, page);
}

TSendResult SendGroupCommand(const QString &printerName, const QString &commandText)
{
    QByteArray bytes;
    HexToAnsi(commandText, false, bytes);
    int index = -1;
    const TSendResult where = UsbPrinterOf(printerName, index);
    if (where != TSendResult::Sent) {
        PS_TRACE("group stream not sent to %s (%d)", qUtf8Printable(printerName), int(where));
        return where;
    }
    PS_TRACE("準備寫入命令：%s", qUtf8Printable(commandText));
    return SendRawToUSBPrinter(bytes, index) ? TSendResult::Sent : TSendResult::Failed;
}

} // namespace GroupItems
