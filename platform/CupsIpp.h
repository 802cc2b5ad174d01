// SPDX-License-Identifier: Apache-2.0
#pragma once

// The IPP requests of the spooler beyond libcups' destination and job
// functions: the queue list with state and markers (CUPS-Get-Printers), the
// driver search (CUPS-Get-PPDs, what `lpinfo -m` asks) and the queue set-up
// (CUPS-Add-Modify-Printer, what `lpadmin -p NAME -v URI -m PPD -E` sends).
// Each runs over a connection the caller opened, so libcups is loaded.

#include "platform/Spooler.h"

#include <cups/cups.h>

namespace CupsIpp {

// Every queue of the server; none when it gave no list.
QVector<TQueueInfo> ListQueues(http_t *http);
// The ppd-name of the driver whose make and model is `makeAndModel`
// (without regard to case); empty when the server lists none.
QString DriverForModel(http_t *http, const QString &makeAndModel);
// Adds the queue, enabled and accepting jobs. Never asks for a password: a
// user the server wants one from is not allowed.
TSpoolerResult AddQueue(http_t *http, const TNewQueue &queue);

// What an IPP status means for a change of the queues.
TSpoolerAnswer AnswerOf(ipp_status_t status);

} // namespace CupsIpp
