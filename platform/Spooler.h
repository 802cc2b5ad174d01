#pragma once

#include <QByteArray>
#include <QString>

// What the program asks of the print spooler. The production implementation
// talks to CUPS (CupsSpooler); unit tests of higher layers install a double
// with SetSpooler().
struct TPrinterInfo
{
    QString PortName;     // the queue's device-uri
    QString DriverName;   // printer-make-and-model
    bool WorkOffline = false;   // printer-state 5 (stopped)
};

class ISpooler
{
public:
    virtual ~ISpooler() = default;

    // True when the spooler knows a printer of that name ("open printer").
    virtual bool PrinterExists(const QString &printerName) = 0;
    // Level-2 information; false when the printer cannot be queried.
    virtual bool GetPrinterInfo(const QString &printerName, TPrinterInfo &info) = 0;
    // Number of queued (active) jobs, at most `limit`; -1 when the jobs
    // cannot be enumerated.
    virtual int ActiveJobCount(const QString &printerName, int limit = 10) = 0;
    // One RAW document job; true when the spooler accepted every byte.
    virtual bool SendRawJob(const QString &printerName, const QString &documentName,
                            const QByteArray &data) = 0;
    // Printer-driver directory: PRINTER_SETTINGS_DRIVER_DIR, else
    // <prefix>/share/printer-settings/drivers.
    virtual QString DriverDirectory() = 0;
};

// The process's spooler (CUPS unless a test replaced it).
ISpooler &Spooler();
// Replaces the spooler for tests; nullptr restores CUPS. Not owned.
void SetSpooler(ISpooler *spooler);
