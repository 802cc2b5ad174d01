// SPDX-License-Identifier: Apache-2.0
#pragma once

// What every exchange with a printer holds, whichever path it takes (the
// USB setting exchanges, the driver data channel): the printer's lock,
// shared (a write or maintenance action of this process already holds it
// exclusively; another process's write refuses the exchange), and the
// machine-wide exchange slot, whose reply window it waits out first.

#include "platform/ExchangeSlot.h"
#include "platform/PrinterLock.h"

#include <QString>

class TExchangeHold
{
public:
    // Takes both for `port`; false (traced) when either is refused, and
    // nothing may be sent.
    bool Enter(const QString &port);
    // The exchange wanted a reply within `timeoutMs` and none that answers
    // it came: the reply window stays open that long.
    void ReplyMissed(int timeoutMs) { m_Slot.ReplyMissed(timeoutMs); }

private:
    TPrinterLock m_Lock;
    TExchangeSlot m_Slot;
};
