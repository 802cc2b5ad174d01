// SPDX-License-Identifier: Apache-2.0
#pragma once

// Sets up the CUPS queue of an attached printer, as
// `lpadmin -p NAME -v URI -m PPD -E` would: the printer's device URI, the
// PPD CUPS lists for its make and model, enabled and accepting jobs. The
// result says in the user's language what was done, or what was not and
// why; Done only when CUPS confirmed the queue and lists it on that port.

#include "functions/PrinterChoice.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TQueueSetupResult
{
    bool Done = false;
    QString Queue;     // the new queue's name (also when not done: the one asked for)
    QString Message;   // for the user
};

namespace QueueSetup {

// A queue name for the printer: maker and model with "_" for what CUPS
// does not take in a name ("Quillory_IJ-700"), "_2", "_3", ... added when
// `taken` holds it already (without regard to case, as CUPS compares).
QString NewQueueName(const TAttachedChoice &printer, const QStringList &taken);

TQueueSetupResult AddQueue(const TAttachedChoice &printer);

// How a queue is added for a user whom CUPS does not let administer it,
// when the desktop offers a way (an administrator's password through
// polkit); none by default. The refusal stays the answer when there is
// none or it answers NotSupported (the desktop offers no such way).
using TPrivilegedAdd = std::function<TSpoolerResult(const TNewQueue &queue)>;
void SetPrivilegedAdd(TPrivilegedAdd add);

} // namespace QueueSetup
