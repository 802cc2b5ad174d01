// SPDX-License-Identifier: Apache-2.0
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
// its first "=". Names compare without regard to case; without such a line,
// the port name matched as CUPS matches it. A name that fits two printers
// equally names neither.
QString TUSBPrinterPort::DevicePathOfPort(const QString &strUSBPort) const
{
    const QString prefix = strUSBPort + QLatin1Char('=');
    QStringList exact;
    QStringList tolerant;
    for (qsizetype i = 0; i < m_slPort_FileName.size(); ++i) {
        const QString &line = m_slPort_FileName.at(i);
        const QString path = m_slFileNames.value(i);
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            exact.append(path);
        else if (UsbPortNamesMatch(strUSBPort, line.left(line.size() - path.size() - 1)))
            tolerant.append(path);
    }
    const QStringList &fits = exact.isEmpty() ? tolerant : exact;
    return fits.size() == 1 ? fits.first() : QString();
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
