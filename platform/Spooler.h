// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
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

// A queue's state (printer-state): idle, printing, stopped; Unknown when
// the spooler did not say.
enum class TQueueState { Unknown, Idle, Printing, Stopped };

// One marker (ink) of a queue as the spooler keeps it from the driver's last
// report (marker-names, marker-colors, marker-levels).
struct TMarkerLevel
{
    QString Name;      // "Black"
    QString Color;     // "#000000"
    int Level = -1;    // percent 0..100; below 0 unknown
};

// One queue of the spooler, as a list of queues gives it.
struct TQueueInfo
{
    QString Name;
    TPrinterInfo Info;
    TQueueState State = TQueueState::Unknown;
    QStringList StateReasons;      // printer-state-reasons, without "none"
    QString StateMessage;          // printer-state-message
    bool AcceptingJobs = true;     // printer-is-accepting-jobs
    QVector<TMarkerLevel> Markers;
    qint64 MarkerChangeTime = 0;   // marker-change-time (seconds since 1970); 0 when never reported
    QStringList Commands;          // printer-commands: the maintenance commands of its PPD
};

// A queue to add: what `lpadmin -p NAME -v URI -m PPD -E` gives CUPS.
struct TNewQueue
{
    QString Name;
    QString DeviceUri;
    QString PpdName;    // a driver as the spooler lists them (`lpinfo -m`)
    QString Info;       // printer-info, the description the desktop shows
};

// The spooler's answer to a change of its queues.
enum class TSpoolerAnswer {
    Done,           // the spooler confirmed the change
    NotAllowed,     // the user may not administer the spooler
    Refused,        // the spooler refused it for another reason
    Unreachable,    // no answer (not running, no libcups)
    NotSupported,   // this spooler cannot change queues
};

struct TSpoolerResult
{
    TSpoolerAnswer Answer = TSpoolerAnswer::NotSupported;
    QString Detail;   // the spooler's own words, for the message and the trace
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
    // The name of the installed driver (PPD) whose make and model is
    // exactly `makeAndModel`, as `lpinfo -m` lists it; empty when there is
    // none or the spooler cannot be asked.
    virtual QString DriverForModel(const QString &makeAndModel)
    {
        Q_UNUSED(makeAndModel);
        return {};
    }
    // Adds the queue, enabled and accepting jobs. Done only when the
    // spooler confirmed it.
    virtual TSpoolerResult AddQueue(const TNewQueue &queue)
    {
        Q_UNUSED(queue);
        return {};
    }
    // Number of queued (active) jobs that will still reach the printer, at
    // most `limit`; a stopped command job, which never runs again, is not
    // counted. -1 when the jobs cannot be enumerated.
    virtual int ActiveJobCount(const QString &printerName, int limit = 10) = 0;
    // One CUPS command job (application/vnd.cups-command) with these
    // command lines ("ReportLevels"); true when the spooler took it. The
    // queue's PPD decides what runs it; a raw queue sends it to the printer
    // as it is.
    virtual bool SendCommandJob(const QString &printerName, const QStringList &commands)
    {
        Q_UNUSED(printerName);
        Q_UNUSED(commands);
        return false;
    }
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
