// SPDX-License-Identifier: Apache-2.0
#include "app/startup/ProductionServices.h"

#include "app/startup/SilentModes.h"
#include "comm/PrinterDiscovery.h"
#include "functions/PrinterModel.h"
#include "platform/SingleInstance.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/AboutBox.h"
#include "ui/main/SchemeModelPrompt.h"
#include "ui/main/Waiting.h"

// Connects start-up's services to the driver, the printer, the single-instance test and the
// windows. The lambdas run only when TStartup calls them; those that use g_SchemeOptions rely on
// LoadScheme having created it. As ResolveScheme is set, FindSchemeFile does not reach
// SchemeFileFromDriver.
TStartup::TServices ProductionStartupServices()
{
    ReportMessageBoxesWithoutDisplay();
    TStartup::TServices services;
    services.SchemeFileFromDriver = [](const QString &printerName, QString &schemeFile) {
        return GetSchemeFileFromDriver(printerName, schemeFile);
    };
    services.ResolveScheme = [](const QString &printerName, QString &schemeFile, QString &why) {
        return PrinterModel::ResolveSchemeFile(PrinterModel::Identify(printerName), schemeFile, why);
    };
    services.AcceptSchemeModel = [](const QString &printerName, QString &schemeFile) {
        // Stays empty when the loaded scheme is kept; schemeFile is then unchanged, which tells
        // LoadScheme not to load again.
        QString own;
        if (!SchemeModelPrompt::Accept(printerName, g_SchemeOptions->GlobalInfos(), own, AboutWindow()))
            return false;
        if (!own.isEmpty())
            schemeFile = own;
        return true;
    };
    services.OtherMainViewRunning = [] { return TSingleInstance::AnotherMainViewRuns(); };
    services.DownloadMenu = [] {
        InstallMenuDownloadWaiting();
        return g_SchemeOptions->GetPrinterMenuResources();
    };
    services.AboutWindow = []() -> QWidget * { return AboutWindow(); };
    services.CreateWindowsBeforeMenuError = [] { CreateWindowsBeforeMenuError(); };
    return services;
}
