// SPDX-License-Identifier: Apache-2.0
// The values export operation of the scheme model: page read, then the
// export file.

#include "scheme/SchemeOptions2.h"
#include "scheme/ValuesExport.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "platform/Trace.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The page can be read: the printer is known, on line, on a USB port that
// an attached USB printer answers, and the page read succeeds.
bool ReadPageForExport(TSchemeOptions2 &scheme, uint8_t byPage)
{
    QString port;
    bool onLine = false;
    if (!GetPrinterPort(g_strPrinterName, port, onLine) || !onLine || !IsUSBPortName(port))
        return false;
    // The printer on this queue's own port, so that with several USB
    // printers attached the export holds this printer's values.
    const int usbPrinter = FindUSBPrinterIndexByPort(port);
    return usbPrinter >= 0 && scheme.GetPrinterValues_ForPage(usbPrinter, byPage);
}

} // namespace

bool TSchemeOptions2::CreatePrinterValuesIni_ForPage(uint8_t byPage)
{
    const QString fileName = g_strPrinterFileBase;
    if (QFileInfo::exists(fileName))
        QFile::remove(fileName);
    if (!ReadPageForExport(*this, byPage)) {
        PS_TRACE("CreatePrinterValuesIni_ForPage: the printer could not be read, no file");
        return false;
    }
    QVector<ValuesExport::TExportItem> items;
    const int32_t count = GetItemLength(byPage);
    for (int32_t i = 0; i < count; ++i) {
        TSettingItem item;
        GetItem(byPage, i, item);
        items.append({item.ValueCurrent, GetTitleFromValue(byPage, i, item.ValueCurrent)});
    }
    const QString time = ValuesExport::TimeText(QDateTime::currentDateTime(), QLocale::system());
    const QStringList lines = ValuesExport::BuildLines(time, items, g_GlobalString.CurrentValue);
    if (!ValuesExport::WriteFile(fileName, ValuesExport::EncodeLines(lines))) {
        PS_TRACE("CreatePrinterValuesIni_ForPage: %s cannot be written", qUtf8Printable(fileName));
        return false;
    }
    PS_TRACE("CreatePrinterValuesIni_ForPage: %s written", qUtf8Printable(fileName));
    return true;
}
