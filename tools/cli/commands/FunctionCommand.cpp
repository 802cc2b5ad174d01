// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/commands/FunctionCommand.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "platform/Spooler.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliPrinter.h"

namespace FunctionCommand {

bool PreparePrinter(const QString &printer, const QString &itemName, QTextStream &err)
{
    CliPrinter::BoxesToErrorOutput(err);
    // Tested first, so that a mistyped queue name gets its own message before any work files are
    // prepared.
    if (!Spooler().PrinterExists(printer)) {
        err << "printer-settings-cli: " << CliPrinter::QueueMissingText(printer) << "; nothing was sent\n";
        return false;
    }
    // The scheme is loaded only when the work files are ready, and the item search below needs
    // both. The two helpers receive err, so no message is added here.
    if (!CliPrinter::PrepareWorkFiles(printer, err) || !CliPrinter::LoadScheme(err))
        return false;
    // Only whether the item is found counts; its contents are dropped on return.
    TSettingItem item;
    if (!CliPrinter::FindItem(PageCode::Maintenance, CliPrinter::TMatchField::Name, itemName, item)) {
        err << "printer-settings-cli: the scheme of " << printer << " has no " << itemName
            << " item: this model has no such function; nothing was sent\n";
        return false;
    }
    return true;
}

int Fail(TFunctionStatus status, QTextStream &err)
{
    err << FunctionStatusText(status) << '\n';
    return cliFailed;
}

int WriteFailed(TFunctionStatus status, QTextStream &err)
{
    if (status != TFunctionStatus::Failed)
        return Fail(status, err);
    // Callers mark the printer only after a successful write, so this uncertain case has to do it
    // itself.
    CliOutcome::MarkPrinterWritten();
    err << FunctionStatusText(status) << "; the printer may have taken part of it\n";
    return cliIncomplete;
}

int Unconfirmed(TFunctionStatus readStatus, QTextStream &err)
{
    // A plain "read failed" would hide that the set went out, so that one status gets the time-out
    // text instead.
    err << (readStatus == TFunctionStatus::ReadFailed ? g_GlobalString.SetPrinterTimeout
                                                      : FunctionStatusText(readStatus))
        << '\n';
    return cliIncomplete;
}

} // namespace FunctionCommand
