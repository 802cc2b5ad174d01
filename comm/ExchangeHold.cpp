// SPDX-License-Identifier: Apache-2.0
#include "comm/ExchangeHold.h"

#include "platform/Trace.h"

bool TExchangeHold::Enter(const QString &port)
{
    if (port.isEmpty())
        return true;   // no printer to guard: the exchange fails on its own
    TLockHolder holder;
    if (!m_Lock.Acquire(port, QStringLiteral("read"), holder, TLockMode::Shared)) {
        PS_TRACE("exchange refused: %s is held by %s", qUtf8Printable(port),
                 qUtf8Printable(DescribeLockHolder(holder)));
        return false;
    }
    return m_Slot.Enter(port);
}
