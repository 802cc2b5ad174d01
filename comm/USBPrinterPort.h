// SPDX-License-Identifier: Apache-2.0
#pragma once

// The USB printers attached when the object was made, each with its device
// path and port name, and the one-byte port status of the printer on a
// given port. The lists are not refreshed later.

#include <QString>
#include <QStringList>

class TUSBPrinterPort
{
public:
    explicit TUSBPrinterPort(bool bRefresh = true);

    // Fills both lists again from the port library.
    void RefreshPrinters();

    // Status byte of the printer on `strUSBPort`: false unless the name is a
    // USB port name and a device path is known for it.
    bool GetPrinterStatusByte(const QString &strUSBPort, unsigned char &byStatus) const;

    // Device path of the printer on that port; empty when none is known.
    QString DevicePathOfPort(const QString &strUSBPort) const;

    // Entry i is the device path of printer i, in the library's order.
    QStringList m_slFileNames;
    // One "port=path" line per printer.
    QStringList m_slPort_FileName;
};
