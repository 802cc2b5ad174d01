#include "platform/PrinterDriver.h"
#include "platform/Spooler.h"

#include <atomic>

namespace {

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

uint32_t ISpooler::GetPrinterData(const QString &printerName, const QString &valueName,
                                  int capacity, QByteArray &data)
{
    if (capacity < 0)
        return PrinterData::InvalidParameter;
    TPrinterInfo info;
    if (!GetPrinterInfo(printerName, info))
        return PrinterData::InvalidPrinterName;
    IPrinterDriver *driver = PrinterDriver::Current();
    if (!driver)
        return PrinterData::NotSupported;
    return driver->GetPrinterData(printerName, info.PortName, valueName, capacity, data);
}

uint32_t ISpooler::SetPrinterData(const QString &printerName, const QString &valueName,
                                  const QByteArray &data)
{
    TPrinterInfo info;
    if (!GetPrinterInfo(printerName, info))
        return PrinterData::InvalidPrinterName;
    IPrinterDriver *driver = PrinterDriver::Current();
    if (!driver)
        return PrinterData::NotSupported;
    return driver->SetPrinterData(printerName, info.PortName, valueName, data);
}
