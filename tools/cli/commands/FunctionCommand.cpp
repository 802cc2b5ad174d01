#include "tools/cli/commands/FunctionCommand.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/PrinterDiscovery.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliCommand.h"

namespace FunctionCommand {

bool PreparePrinter(const QString &printer, QTextStream &err)
{
    g_strPrinterName = printer;
    if (!GetSchemeFileFromDriver(printer, g_strSchemeFile)) {
        err << g_GlobalString.PrinterNotFound << '\n';
        return false;
    }
    g_SchemeOptions = std::make_unique<TSchemeOptions2>();
    try {
        g_SchemeOptions->LoadFromFile(g_strSchemeFile);
    } catch (const TSchemeLoadError &error) {
        err << "printer-settings-cli: " << error.Message() << '\n';
        return false;
    }
    return true;
}

int Fail(TFunctionStatus status, QTextStream &err)
{
    err << FunctionStatusText(status) << '\n';
    return cliFailed;
}

} // namespace FunctionCommand
