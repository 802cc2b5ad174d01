#include "comm/USBPrinterPort.h"

#include "comm/PortLibrary.h"
#include "comm/PortNames.h"
#include "platform/DeviceStatus.h"

TUSBPrinterPort::TUSBPrinterPort(bool bRefresh)
{
    if (bRefresh)
        RefreshPrinters();
}

void TUSBPrinterPort::RefreshPrinters()
{
    m_slFileNames.clear();
    m_slPort_FileName.clear();
    const int count = PortLibrary::USBPrintRefresh();
    for (int i = 0; i < count; ++i) {
        QString path;
        QString port;
        QString deviceId;
        PortLibrary::GetUSBPrintFileName(i, path);
        PortLibrary::GetUSBHWID(i, port, deviceId);
        m_slFileNames.append(path);
        m_slPort_FileName.append(QStringLiteral("%1=%2").arg(port, path));
    }
}

// Port names are device URIs that may hold "=" themselves ("?serial=..."),
// so a line is matched on the whole port name followed by "=", not split at
// its first "=". Names compare without regard to case; the first line counts.
QString TUSBPrinterPort::DevicePathOfPort(const QString &strUSBPort) const
{
    const QString prefix = strUSBPort + QLatin1Char('=');
    for (const QString &line : m_slPort_FileName) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    }
    return QString();
}

bool TUSBPrinterPort::GetPrinterStatusByte(const QString &strUSBPort, unsigned char &byStatus) const
{
    if (!IsUSBPortName(strUSBPort))
        return false;
    const QString path = DevicePathOfPort(strUSBPort);
    if (path.isEmpty())
        return false;
    bool offered = false;
    const bool ok = PortLibrary::GetUSBPortStatus(path, byStatus, offered);
    return offered ? ok : QueryPortStatus(path, byStatus);
}
