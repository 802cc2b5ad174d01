// SPDX-License-Identifier: Apache-2.0
#include "driver/StandInDriver.h"

#include "comm/DriverBlock.h"
#include "driver/DataChannelService.h"
#include "driver/PrinterDataStore.h"

// Sorts printer-data calls by value name: reading a channel name runs an exchange with the device,
// while other names are plain values in the store. Install offers one shared driver object to the
// spooler layer.
uint32_t TStandInDriver::GetPrinterData(const QString &printerName, const QString &deviceUri,
                                        const QString &valueName, int capacity, QByteArray &data)
{
    if (DriverBlock::IsChannelName(valueName))
        return DataChannelService::Answer(deviceUri, valueName, capacity, data);
    return PrinterDataStore::Get(printerName, valueName, capacity, data);
}

uint32_t TStandInDriver::SetPrinterData(const QString &printerName, const QString &deviceUri,
                                        const QString &valueName, const QByteArray &data)
{
    Q_UNUSED(deviceUri);
    // A channel name stands for a request, so it is refused here and never stored as a value.
    if (DriverBlock::IsChannelName(valueName))
        return PrinterData::AccessDenied;
    return PrinterDataStore::Set(printerName, valueName, data);
}

namespace StandInDriver {

void Install()
{
    // Static, so the pointer given to Set stays valid after Install returns.
    static TStandInDriver driver;
    if (!PrinterDriver::Current())
        PrinterDriver::Set(&driver);
}

} // namespace StandInDriver
