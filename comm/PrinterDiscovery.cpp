// SPDX-License-Identifier: Apache-2.0
#include "comm/PrinterDiscovery.h"

#include "comm/PortLibrary.h"
#include "comm/PortNames.h"
#include "comm/RawSend.h"
#include "platform/CommaText.h"
#include "platform/Spooler.h"
#include "platform/UsbAccess.h"

#include <QList>

#include <QFileInfo>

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

// A port entry names something this machine has: a parallel or serial port
// or another device only when its device file exists (no LPT1 entry on a
// machine without /dev/lp0); a file path is created when written. Names
// the raw writes refuse are not offered.
bool PortExistsHere(const QString &token)
{
    const QString path = RawPortPath(token);
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path) || !path.startsWith(QLatin1String("/dev/"));
}

// The value of the field `key` (without regard to case, as CUPS's
// backends read keys, the value trimmed); false when there is none.
bool FieldValue(const QString &deviceId, QLatin1String key, QString &value)
{
    for (const QString &field : deviceId.split(QLatin1Char(';'))) {
        if (field.section(QLatin1Char(':'), 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0
            && field.contains(QLatin1Char(':'))) {
            value = field.section(QLatin1Char(':'), 1).trimmed();
            return true;
        }
    }
    return false;
}

// The serial number of a device ID: its SN or SERIALNUMBER field; empty
// when none.
QString SerialOfDeviceId(const QString &deviceId)
{
    QString serial;
    if (FieldValue(deviceId, QLatin1String("SN"), serial)
        || FieldValue(deviceId, QLatin1String("SERIALNUMBER"), serial))
        return serial;
    return QString();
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

bool GetDeviceIdModel(const QString &deviceId, QString &value)
{
    return GetDeviceIdValue(deviceId, QStringLiteral("MDL:"), value)
           || FieldValue(deviceId, QLatin1String("MODEL"), value);
}

bool GetDeviceIdMaker(const QString &deviceId, QString &value)
{
    return GetDeviceIdValue(deviceId, QStringLiteral("MFG:"), value)
           || FieldValue(deviceId, QLatin1String("MANUFACTURER"), value);
}

QList<TAttachedPrinter> ListAttachedPrinters()
{
    QList<TAttachedPrinter> printers;
    const int count = PortLibrary::USBPrintRefresh();
    for (int i = 0; i < count; ++i) {
        const TUsbPrinterEntry entry = UsbPrinterEntry(i);
        TAttachedPrinter printer;
        if (!GetDeviceIdModel(entry.DeviceId, printer.Model))
            continue;
        GetDeviceIdMaker(entry.DeviceId, printer.Maker);
        printer.Serial = SerialOfDeviceId(entry.DeviceId);
        printer.PortName = entry.PortName;
        printer.DevicePath = entry.DevicePath;
        printers.append(printer);
    }
    return printers;
}

int ListUSBPrinters(QStringList &display, QStringList &devicePaths, const QString &separator)
{
    for (const TAttachedPrinter &printer : ListAttachedPrinters()) {
        display.append(printer.Maker + printer.Model + separator + printer.PortName);
        devicePaths.append(printer.DevicePath);
    }
    return int(display.size());
}

// The printer whose port name is the queue's; else the one printer whose
// name matches it as CUPS matches (a part only one side has left out). Two
// printers that fit equally well are not told apart by the name: neither is
// taken, rather than the wrong one.
int FindUSBPrinterIndexByPort(const QString &portName)
{
    QList<int> exact;
    QList<int> tolerant;
    const int count = PortLibrary::USBPrintRefresh();
    for (int i = 0; i < count; ++i) {
        const TUsbPrinterEntry entry = UsbPrinterEntry(i);
        QString model;
        if (!GetDeviceIdModel(entry.DeviceId, model))
            continue;
        if (entry.PortName == portName)
            exact.append(i);
        else if (UsbPortNamesMatch(portName, entry.PortName))
            tolerant.append(i);
    }
    const QList<int> &fits = exact.isEmpty() ? tolerant : exact;
    if (fits.size() > 1)
        qWarning("%d USB printers share the port name %s: none of them is used; give them "
                 "serial numbers, or use one at a time", int(fits.size()), qUtf8Printable(portName));
    if (fits.isEmpty())
        WarnIfUsbAccessDenied();   // a printer this user may not open is not listed
    return fits.size() == 1 ? fits.first() : -1;
}

QString USBPortNameOfIndex(int index)
{
    QString port, deviceId;
    if (index >= 0)
        PortLibrary::GetUSBHWID(index, port, deviceId);
    return port;
}

int BuildLocalPortList(const QString &portSetting, QStringList *display, QStringList *portFiles)
{
    if (!display || !portFiles)
        return -1;
    display->clear();
    portFiles->clear();
    for (const QString &token : SplitCommaText(portSetting)) {
        if (!token.startsWith(QLatin1Char('_'))) {
            if (!PortExistsHere(token))
                continue;
            display->append(token);
            portFiles->append(token);
        } else if (token == QLatin1String("_USB")) {
            ListUSBPrinters(*display, *portFiles, QStringLiteral(" - "));
        }
    }
    return int(portFiles->size());
}
