// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printers a user can choose from when the program starts without one:
// every spooler queue, those whose driver has a scheme file first.

#include <QString>
#include <QVector>

struct TPrinterChoice
{
    QString Queue;
    QString MakeAndModel;   // the queue's driver name
    bool HasScheme = false; // the scheme file of its driver exists
};

namespace PrinterChoice {

// Queues with a scheme first, then the others; by name within each group
// (without regard to case).
QVector<TPrinterChoice> List();

} // namespace PrinterChoice
