// SPDX-License-Identifier: Apache-2.0
#include "functions/PrinterReadiness.h"

#include "base/GlobalString.h"
#include "comm/PortNames.h"
#include "functions/FunctionTexts.h"
#include "comm/PrinterDiscovery.h"
#include "platform/Spooler.h"
#include "platform/Trace.h"

namespace {
// Decides whether an action may start on a printer and gives the message for a refusal. The
// spooler checks are optional and come first; the port check follows and supplies the port name
// that the status read needs. Each failure before the status read returns at once, so later fields
// of the result keep their defaults.
constexpr int kJobsAskedFor = 10;
} // namespace

bool PrinterCheck::Opens(const QString &printerName)
{
    return Spooler().PrinterExists(printerName);
}

bool PrinterCheck::JobsQueued(const QString &printerName)
{
    return Spooler().ActiveJobCount(printerName, kJobsAskedFor) > 0;
}

bool PrinterCheck::PortOnLine(const QString &printerName, QString &portName)
{
    bool bOnLine = false;
    return GetPrinterPort(printerName, portName, bOnLine) && bOnLine;
}

TPrinterReadiness CheckPrinterReady(const QString &printerName, IPortStatusReader &status,
                                    const TReadinessChecks &checks)
{
    TPrinterReadiness result;
    if (checks.bOpen && !PrinterCheck::Opens(printerName)) {
        PS_TRACE("打开打印机失败 %s", qUtf8Printable(printerName));
        result.eResult = TReadiness::NotOpened;
        return result;
    }
    if (checks.bQueuedJobs && PrinterCheck::JobsQueued(printerName)) {
        result.eResult = TReadiness::JobsQueued;
        return result;
    }
    if (!PrinterCheck::PortOnLine(printerName, result.PortName)) {
        result.eResult = TReadiness::NotFound;
        return result;
    }
    result.bUSBPort = IsUSBPortName(result.PortName);
    // A failed read leaves eResult at its default, Ready, because every branch below asks for
    // bStatusRead first.
    result.bStatusRead = status.ReadStatus(result.PortName, result.byStatus);
    // Busy is the one status that refuses without a switch in `checks`. With PortAndBusy, a
    // printer that is cleaning still gives Ready, and the caller can see the state in byStatus.
    if (result.bStatusRead && result.byStatus == PortStatus::Busy)
        result.eResult = TReadiness::Busy;
    else if (result.bStatusRead && checks.bNoInkBox && result.byStatus == PortStatus::NoInkBox)
        result.eResult = TReadiness::NoInkBox;
    else if (result.bStatusRead && checks.bMaintenanceStates && result.byStatus == PortStatus::Cleaning)
        result.eResult = TReadiness::Cleaning;
    else if (result.bStatusRead && checks.bMaintenanceStates && result.byStatus == PortStatus::HeadChange)
        result.eResult = TReadiness::HeadChange;
    else if (result.bStatusRead && checks.bMaintenanceStates && result.byStatus == PortStatus::BoxChange)
        result.eResult = TReadiness::BoxChange;
    return result;
}

QString ReadinessMessage(TReadiness readiness)
{
    // There is no default case, so a compiler can warn when a new TReadiness value has no text.
    // The return after the switch serves values outside the enumeration.
    switch (readiness) {
    case TReadiness::Ready: return QString();
    case TReadiness::NotOpened:
    case TReadiness::NotFound: return g_GlobalString.PrinterNotFound;
    case TReadiness::JobsQueued: return g_GlobalString.mPrintQueue;
    case TReadiness::Busy: return g_GlobalString.WaitingForPrinterWork;
    case TReadiness::NoInkBox: return g_GlobalString.mNoInkBox;
    case TReadiness::Cleaning: return FunctionTexts::PrinterBusyWith(PortStatus::Cleaning);
    case TReadiness::HeadChange: return FunctionTexts::PrinterBusyWith(PortStatus::HeadChange);
    case TReadiness::BoxChange: return FunctionTexts::PrinterBusyWith(PortStatus::BoxChange);
    }
    return QString();
}
