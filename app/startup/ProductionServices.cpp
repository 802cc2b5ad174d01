#include "app/startup/ProductionServices.h"

#include "comm/PrinterDiscovery.h"
#include "platform/SingleInstance.h"

TStartup::TServices ProductionStartupServices()
{
    TStartup::TServices services;
    services.SchemeFileFromDriver = [](const QString &printerName, QString &schemeFile) {
        return GetSchemeFileFromDriver(printerName, schemeFile);
    };
    services.OtherMainViewRunning = [] { return TSingleInstance::AnotherMainViewRuns(); };
    return services;
}
