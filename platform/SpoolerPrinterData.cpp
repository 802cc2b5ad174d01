// SPDX-License-Identifier: Apache-2.0
#include "platform/PrinterDriver.h"
#include "platform/Spooler.h"

#include <atomic>

namespace {

// Routes printer-data calls from any spooler to the one driver registered for the process. Both
// ISpooler methods go through FindDriver, which turns the queue name into a device URI by way of
// the spooler's own GetPrinterInfo and fetches the driver. An error code from there goes back to
// the caller unchanged; otherwise the driver's own result does.
std::atomic<IPrinterDriver *> g_printerDriver{nullptr};

} // namespace

namespace PrinterDriver {

IPrinterDriver *Current()
{
    return g_printerDriver.load();
}

void Set(IPrinterDriver *driver)
{
    g_printerDriver.store(driver);
}

} // namespace PrinterDriver

namespace {

// The queue's device URI and the registered driver for a printer-data call;
// the error code when the printer is unknown or no driver is registered.
uint32_t FindDriver(ISpooler &spooler, const QString &printerName, QString &deviceUri,
                    IPrinterDriver *&driver)
{
    TPrinterInfo info;
    // The queue is looked up first, so an unknown printer gives InvalidPrinterName even when no
    // driver is registered.
    if (!spooler.GetPrinterInfo(printerName, info))
        return PrinterData::InvalidPrinterName;
    driver = PrinterDriver::Current();
    if (!driver)
        return PrinterData::NotSupported;
    deviceUri = info.PortName;
    return PrinterData::Success;
}

} // namespace

uint32_t ISpooler::GetPrinterData(const QString &printerName, const QString &valueName,
                                  int capacity, QByteArray &data)
{
    // A negative capacity is refused before the spooler is asked; 0 still reaches the driver.
    if (capacity < 0)
        return PrinterData::InvalidParameter;
    QString deviceUri;
    IPrinterDriver *driver = nullptr;
    const uint32_t found = FindDriver(*this, printerName, deviceUri, driver);
    if (found != PrinterData::Success)
        return found;
    return driver->GetPrinterData(printerName, deviceUri, valueName, capacity, data);
}

uint32_t ISpooler::SetPrinterData(const QString &printerName, const QString &valueName,
                                  const QByteArray &data)
{
    QString deviceUri;
    IPrinterDriver *driver = nullptr;
    const uint32_t found = FindDriver(*this, printerName, deviceUri, driver);
    if (found != PrinterData::Success)
        return found;
    return driver->SetPrinterData(printerName, deviceUri, valueName, data);
}
