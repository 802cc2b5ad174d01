// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printer driver behind the spooler's printer-data calls. On Windows the
// installed driver answers them; here the program's stand-in driver
// (driver/) registers itself, and tests may register their own.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace PrinterData {
// Result codes of the printer-data calls (the Windows values).
constexpr uint32_t Success = 0;
constexpr uint32_t FileNotFound = 2;        // no such value
constexpr uint32_t AccessDenied = 5;
constexpr uint32_t GenFailure = 31;
constexpr uint32_t Busy = 170;             // the resource is in use
constexpr uint32_t NotSupported = 50;
constexpr uint32_t InvalidParameter = 87;
constexpr uint32_t MoreData = 234;
constexpr uint32_t InvalidPrinterName = 1801;
} // namespace PrinterData

class IPrinterDriver
{
public:
    virtual ~IPrinterDriver() = default;
    // `deviceUri` is the queue's device-uri as the spooler gives it.
    virtual uint32_t GetPrinterData(const QString &printerName, const QString &deviceUri,
                                    const QString &valueName, int capacity, QByteArray &data) = 0;
    virtual uint32_t SetPrinterData(const QString &printerName, const QString &deviceUri,
                                    const QString &valueName, const QByteArray &data) = 0;
};

namespace PrinterDriver {
// The registered driver, or nullptr.
IPrinterDriver *Current();
// Registers a driver (not owned); nullptr removes it.
void Set(IPrinterDriver *driver);
} // namespace PrinterDriver
