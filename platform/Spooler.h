// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

// What the program asks of the print spooler. The production implementation
// talks to CUPS (CupsSpooler); unit tests of higher layers install a double
// with SetSpooler().
struct TPrinterInfo
{
    QString PortName;     // the queue's device-uri
    QString DriverName;   // printer-make-and-model
    bool WorkOffline = false;   // printer-state 5 (stopped)
};

// One queue of the spooler, as a list of queues gives it.
struct TQueueInfo
{
    QString Name;
    TPrinterInfo Info;
};

class ISpooler
{
public:
    virtual ~ISpooler() = default;

    // True when the spooler knows a printer of that name ("open printer").
    virtual bool PrinterExists(const QString &printerName) = 0;
    // Level-2 information; false when the printer cannot be queried.
    virtual bool GetPrinterInfo(const QString &printerName, TPrinterInfo &info) = 0;
    // True when the spooler can be reached at all (so that a printer it
    // cannot query is one it does not know).
    virtual bool Reachable() { return true; }
    // Every queue the spooler has; empty when it cannot be reached (and for
    // spoolers that cannot list, such as most test doubles).
    virtual QVector<TQueueInfo> ListPrinters() { return {}; }
    // Number of queued (active) jobs, at most `limit`; -1 when the jobs
    // cannot be enumerated.
    virtual int ActiveJobCount(const QString &printerName, int limit = 10) = 0;
    // One RAW document job; true when the spooler accepted every byte.
    virtual bool SendRawJob(const QString &printerName, const QString &documentName,
                            const QByteArray &data) = 0;
    // Printer-driver directory: PRINTER_SETTINGS_DRIVER_DIR, else the
    // installed share/printer-settings/drivers (InstallPaths::DataDir).
    virtual QString DriverDirectory() = 0;

    // ---- Printer data (driver data channel, stored values) --------------
    // Values kept or answered by the printer's driver (platform/
    // PrinterDriver.h), which gets the queue's device URI. Results are
    // Windows-style codes, 0 = success. GetPrinterData delivers at most
    // `capacity` bytes (PrinterData::MoreData when the value is larger).
    // A printer the spooler cannot query gives InvalidPrinterName; no
    // registered driver gives NotSupported. Defined in SpoolerPrinterData.cpp
    // on top of GetPrinterInfo, so every spooler (and test double) has them.
    virtual uint32_t GetPrinterData(const QString &printerName, const QString &valueName,
                                    int capacity, QByteArray &data);
    virtual uint32_t SetPrinterData(const QString &printerName, const QString &valueName,
                                    const QByteArray &data);
    // ---- end of printer data --------------------------------------------
};

// The process's spooler (CUPS unless a test replaced it).
ISpooler &Spooler();
// Replaces the spooler for tests; nullptr restores CUPS. Not owned.
void SetSpooler(ISpooler *spooler);
