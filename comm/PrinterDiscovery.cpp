#include "comm/PrinterDiscovery.h"

#include "comm/PortLibrary.h"
#include "platform/CommaText.h"
#include "platform/Spooler.h"

namespace {

constexpr int kDeviceIdValueLength = 50;

// The driver name comes from the spooler, so a model text with a '/' must
// not lead the scheme path out of the driver directory.
QString HarmlessFileNamePart(QString text)
{
    text.replace(QLatin1Char('/'), QLatin1Char('_'));
    text.replace(QChar(0), QLatin1Char('_'));
    return text;
}

struct TUsbPrinterEntry
{
    QString DevicePath;
    QString PortName;
    QString DeviceId;
};

TUsbPrinterEntry UsbPrinterEntry(int index)
{
    TUsbPrinterEntry entry;
    PortLibrary::GetUSBPrintFileName(index, entry.DevicePath);
    PortLibrary::GetUSBHWID(index, entry.PortName, entry.DeviceId);
    return entry;
}

} // namespace

QString SchemeFileOfDriver(const QString &driverName)
{
    const qsizetype blank = driverName.indexOf(QLatin1Char(' '));
    const QString model = blank < 0 ? driverName : driverName.mid(blank + 1);
    return Spooler().DriverDirectory() + QStringLiteral("/3/") + HarmlessFileNamePart(model)
           + QStringLiteral("_Settings.Dat");
}

bool GetSchemeFileFromDriver(const QString &printerName, QString &strSchemeFile)
{
    TPrinterInfo info;
    if (!Spooler().GetPrinterInfo(printerName, info))
        return false;
    strSchemeFile = SchemeFileOfDriver(info.DriverName);
    return true;
}

bool GetPrinterPort(const QString &printerName, QString &strPort, bool &bOnLine)
{
    TPrinterInfo info;
    if (!Spooler().GetPrinterInfo(printerName, info))
        return false;
    strPort = info.PortName;
    bOnLine = !info.WorkOffline;
    return true;
}

bool GetDeviceIdValue(const QString &deviceId, const QString &key, QString &value)
{
    const qsizetype pos = deviceId.indexOf(key, 0, Qt::CaseSensitive);
    if (pos < 0)
        return false;
    const QString window = deviceId.mid(pos + 4, kDeviceIdValueLength);
    const qsizetype end = window.indexOf(QLatin1Char(';'));
    value = end < 0 ? QString() : window.left(end);
    return true;
}

int ListUSBPrinters(QStringList &display, QStringList &devicePaths, const QString &separator)
{
    const int count = PortLibrary::USBPrintRefresh();
    for (int i = 0; i < count; ++i) {
        const TUsbPrinterEntry entry = UsbPrinterEntry(i);
        QString model;
        QString maker;
        if (!GetDeviceIdValue(entry.DeviceId, QStringLiteral("MDL:"), model))
            continue;
        GetDeviceIdValue(entry.DeviceId, QStringLiteral("MFG:"), maker);
        display.append(maker + model + separator + entry.PortName);
        devicePaths.append(entry.DevicePath);
    }
    return int(display.size());
}

int FindUSBPrinterIndexByPort(const QString &portName)
{
    int found = -1;
    const int count = PortLibrary::USBPrintRefresh();
    for (int i = 0; i < count; ++i) {
        const TUsbPrinterEntry entry = UsbPrinterEntry(i);
        QString model;
        if (GetDeviceIdValue(entry.DeviceId, QStringLiteral("MDL:"), model)
            && entry.PortName == portName)
            found = i;
    }
    return found;
}

int BuildLocalPortList(const QString &portSetting, QStringList *display, QStringList *portFiles)
{
    if (!display || !portFiles)
        return -1;
    display->clear();
    portFiles->clear();
    for (const QString &token : SplitCommaText(portSetting)) {
        if (!token.startsWith(QLatin1Char('_'))) {
            display->append(token);
            portFiles->append(token);
        } else if (token == QLatin1String("_USB")) {
            ListUSBPrinters(*display, *portFiles, QStringLiteral(" - "));
        }
    }
    return int(portFiles->size());
}
