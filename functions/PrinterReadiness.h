// SPDX-License-Identifier: Apache-2.0
#pragma once

// The checks before a printer action, shared by the maintenance actions,
// the function dialogs, the group dialogs and the command-line tool:
//
//   1. open      the spooler knows the printer            (optional)
//   2. jobs      no print job waits in its queue          (optional)
//   3. port      the port query finds it and it is on line (always)
//   4. status    on a USB port, status 1F (busy) refuses   (always)
//                and, optionally, 39 (no ink box) refuses
//
// The first failing step decides the result; nothing is shown here. The
// caller shows ReadinessMessage() (caption HintTitle, error icon) or prints
// it. A status that cannot be read (non-USB port) never refuses.
//
//     TUSBStatusReader status;   // or a dialog's m_USBPort
//     const TPrinterReadiness ready =
//         CheckPrinterReady(g_strPrinterName, status, ReadinessChecks::Maintenance);
//     if (!ready.Ready())
//         MessageBox::Show(g_GlobalString.HintTitle, ReadinessMessage(ready.eResult),
//                          MessageBox::Icon::Error, MessageBox::Ok, this);

#include "functions/PortStatusReader.h"

#include <QString>

enum class TReadiness {
    Ready,
    NotOpened,     // the spooler does not know the printer
    JobsQueued,    // mPrintQueue
    NotFound,      // PrinterNotFound: port query failed or off line
    Busy,          // WaitingForPrinterWork: status 1F
    NoInkBox,      // mNoInkBox: status 39
    Cleaning,      // status 2A: a cleaning runs (another program's, or one left running)
    HeadChange,    // status 2C: a head change is open
    BoxChange,     // status 2E: an ink-box change is open
};

struct TReadinessChecks
{
    bool bOpen = false;          // step 1
    bool bQueuedJobs = false;    // step 2
    bool bNoInkBox = false;      // status 39 refuses too
    bool bMaintenanceStates = false;   // 2A, 2C, 2E refuse too: a new action or write
};

namespace ReadinessChecks {
// Port and busy status: function dialogs, a change guide's Next, Cancel.
constexpr TReadinessChecks PortAndBusy{};
// Everything: before a maintenance action of the item dialog.
constexpr TReadinessChecks Maintenance{true, true, true, true};
// Before a write of settings or a function value.
constexpr TReadinessChecks Write{true, false, false, true};
} // namespace ReadinessChecks

struct TPrinterReadiness
{
    TReadiness eResult = TReadiness::Ready;
    QString PortName;              // from the port query (empty when it failed)
    bool bUSBPort = false;         // the port name is a USB port name
    bool bStatusRead = false;      // byStatus holds the port status
    unsigned char byStatus = 0;

    bool Ready() const { return eResult == TReadiness::Ready; }
};

TPrinterReadiness CheckPrinterReady(const QString &printerName, IPortStatusReader &status,
                                    const TReadinessChecks &checks);

// The single steps, for callers that need one of them alone.
namespace PrinterCheck {
// The spooler knows the printer.
bool Opens(const QString &printerName);
// One or more jobs are queued (at most 10 are asked for). A queue that
// cannot be enumerated counts as empty.
bool JobsQueued(const QString &printerName);
// Port name of a printer that is found and on line; false otherwise.
bool PortOnLine(const QString &printerName, QString &portName);
} // namespace PrinterCheck

// The message-table text that tells the user why the action did not start;
// empty for Ready. NotOpened tells PrinterNotFound.
QString ReadinessMessage(TReadiness readiness);
