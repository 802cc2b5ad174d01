// SPDX-License-Identifier: Apache-2.0
#pragma once

// The program's stand-in printer driver: it answers the spooler's
// printer-data calls for our queues. A read of the channel value (the
// request block's name) carries the request in the block to the queue's
// device and puts the reply back; any other value is kept in the
// printer-data store.

#include "platform/PrinterDriver.h"

class TStandInDriver : public IPrinterDriver
{
public:
    uint32_t GetPrinterData(const QString &printerName, const QString &deviceUri,
                            const QString &valueName, int capacity, QByteArray &data) override;
    uint32_t SetPrinterData(const QString &printerName, const QString &deviceUri,
                            const QString &valueName, const QByteArray &data) override;
};

namespace StandInDriver {
// Registers the stand-in driver with the spooler layer unless a driver is
// registered already (tests may register their own first).
void Install();
} // namespace StandInDriver
