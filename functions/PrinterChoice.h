// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printers a user can choose from when the program starts without one:
// every spooler queue (those whose driver has a scheme first) with its state
// and ink levels, and the attached printers of an installed model that have
// no queue yet.

#include "comm/PrinterDiscovery.h"
#include "platform/Spooler.h"

#include <QString>
#include <QVector>

struct TPrinterChoice
{
    QString Queue;
    QString MakeAndModel;   // the queue's driver name
    bool HasScheme = false; // the scheme file of its driver exists
    QString PortName;       // the queue's device URI
    QString StateText;      // state and reasons in the user's language
    QString InkText;        // the ink levels CUPS keeps; empty when none
    QVector<TMarkerLevel> Markers;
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
// (without regard to case).
QVector<TPrinterChoice> List();
// The queues as List() gives them, and the attached printers whose model
// has an installed scheme and on whose port no queue is set up, in the port
// library's order.
TPrinterChoices Collect();

} // namespace PrinterChoice
