// SPDX-License-Identifier: Apache-2.0
#pragma once

// Adding a CUPS queue as GNOME Settings and system-config-printer do for a
// user whom CUPS does not let administer printers: through cups-pk-helper
// (the service org.opensuse.CupsPkHelper.Mechanism on the system bus),
// which has polkit ask for an administrator's password and then adds the
// queue as root.

#include "platform/Spooler.h"

namespace PolkitQueueAdd {

// True when the system bus has the cups-pk-helper service (running, or
// started on demand by the bus).
bool Available();
// PrinterAdd, then PrinterSetEnabled and PrinterSetAcceptJobs. Done only
// when each call answered without an error; NotAllowed when the password
// was not given (polkit refused).
TSpoolerResult AddQueue(const TNewQueue &queue);

// Makes QueueSetup use it when CUPS refuses the user and the service is
// there (without it the refusal stays the answer).
void Install();

} // namespace PolkitQueueAdd
