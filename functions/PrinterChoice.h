// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printers a user can choose from when the program starts without one:
// every spooler queue (those whose driver has a scheme first) with its state
// and ink levels, and the attached printers of an installed model that have
// no queue yet.

#include "comm/PrinterDiscovery.h"
#include "platform/Spooler.h"

#include <QString>
#include <QList>
#include <QVector>

struct TPrinterChoice
{
    QString Queue;
    QString MakeAndModel;   // the queue's driver name
    bool HasScheme = false; // the scheme file of its driver, or of the model its printer reports, exists
    QString PrinterModel;   // the model the attached printer on its port reports; empty when none
    QString PpdToUse;       // our PPD for a queue whose driver is not ours ("quillory-ij-700.ppd")
    QString PortName;       // the queue's device URI
    QString StateText;      // state and reasons in the user's language
    QString InkText;        // the ink levels CUPS keeps; empty when none
    QVector<TMarkerLevel> Markers;
    qint64 MarkerChangeTime = 0;   // when CUPS last got levels; 0 never
    bool ReportsLevels = false;     // its PPD offers the ReportLevels command
    bool Ready = false;            // not stopped and accepting jobs
};

// An attached printer without a queue.
struct TAttachedChoice
{
    TAttachedPrinter Printer;
    QString MakeAndModel;   // "Quillory IJ-700"
};

struct TPrinterChoices
{
    QVector<TPrinterChoice> Queues;
    QVector<TAttachedChoice> Attached;
};

namespace PrinterChoice {

// Queues with a scheme first, then the others; by name within each group
// (without regard to case). A queue whose driver is not ours (a raw queue, a
// generic driver) but whose attached printer reports a model with an
// installed scheme has that scheme too, and names the PPD that lets the
// desktop's maintenance commands reach it.
QVector<TPrinterChoice> List(const QList<TAttachedPrinter> &attached = {});
// The queues as List() gives them, and the attached printers whose model
// has an installed scheme and on whose port no queue is set up, in the port
// library's order.
TPrinterChoices Collect();

// The queues whose ink levels are missing or older than `since` (seconds
// since 1970) and that can be asked for them: their PPD offers ReportLevels
// and they are not stopped and accept jobs.
QStringList QueuesWithStaleLevels(const QVector<TPrinterChoice> &queues, qint64 since);
// Sends each of them a ReportLevels command job; the queues it was sent to.
QStringList RequestLevels(const QStringList &queues);

} // namespace PrinterChoice
