// Ink maintenance from a shell, on the same actions as the item dialog:
//
//   clean QUEUE [--deep | --bearing]   head, deep or bearing cleaning
//   nozzle-check QUEUE                 the scheme's nozzle-check item
//   timedata QUEUE                     the last-cleaning record
//
// The result message goes to stdout (exit 0); a refusal or a failed send
// goes to stderr (exit 1) and nothing more is sent.

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "functions/MaintenanceActions.h"
#include "functions/NozzleCheck.h"
#include "functions/TimeData.h"
#include "platform/WorkFolder.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliPrinter.h"
#include "tools/cli/commands/CliMaintenanceUser.h"

namespace {

bool IsQueueArgument(const QString &argument)
{
    return !argument.isEmpty() && !argument.startsWith(QLatin1String("--"));
}

int RunAction(const QString &queue, const TSettingItem &item, const QString &modelCode,
              QTextStream &out, QTextStream &err)
{
    TCliMaintenanceUser user(out, err);
    TUSBStatusReader status;
    TMaintenanceContext context;
    context.PrinterName = queue;
    context.ModelCode = modelCode;
    context.pStatus = &status;
    context.pUser = &user;
    if (WorkFolder::Prepare(context.JobFolder))
        NozzleCheck::WriteJobFiles(context.JobFolder);
    // The record of cleanings exists before an action, as the main view
    // makes sure when it is shown.
    TimeData::EnsureInitialised(queue);
    return ExitCodeOf(TMaintenanceActions(context).RunItemAction(item));
}

int RunClean(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString icon = QStringLiteral("Ink_Clean");
    QStringList rest = arguments;
    if (rest.removeAll(QStringLiteral("--deep")) > 0)
        icon = QStringLiteral("Ink_Deepclean");
    if (rest.removeAll(QStringLiteral("--bearing")) > 0)
        icon = icon == QLatin1String("Ink_Clean") ? QStringLiteral("Ink_Bearing_Clean") : QString();
    if (rest.size() != 1 || !IsQueueArgument(rest.first()) || icon.isEmpty()) {
        err << "usage: printer-settings-cli clean QUEUE [--deep | --bearing]\n";
        return cliUsage;
    }
    TSettingItem item;
    item.Name = icon;
    item.Icon = icon;
    return RunAction(rest.first(), item, QString(), out, err);
}

// The first item of the maintenance page whose icon is the nozzle check.
bool FindNozzleCheckItem(TSettingItem &item)
{
    const int32_t count = g_SchemeOptions->GetItemLength(PageCode::Maintenance);
    for (int32_t i = 0; i < count; ++i) {
        g_SchemeOptions->GetItem(PageCode::Maintenance, i, item);
        if (item.Icon == QLatin1String("Ink_Holecheck"))
            return true;
    }
    return false;
}

int RunNozzleCheck(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1 || !IsQueueArgument(arguments.first())) {
        err << "usage: printer-settings-cli nozzle-check QUEUE\n";
        return cliUsage;
    }
    CliPrinter::BoxesToErrorOutput(err);
    if (!CliPrinter::PrepareWorkFiles(arguments.first(), err) || !CliPrinter::LoadScheme(err))
        return cliFailed;
    TSettingItem item;
    if (!FindNozzleCheckItem(item)) {
        err << "printer-settings-cli: the scheme of " << arguments.first()
            << " has no nozzle-check item\n";
        return cliFailed;
    }
    return RunAction(arguments.first(), item, g_SchemeOptions->GlobalInfos().SettingCommand, out,
                     err);
}

int RunTimeData(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1 || !IsQueueArgument(arguments.first())) {
        err << "usage: printer-settings-cli timedata QUEUE\n";
        return cliUsage;
    }
    QString record;
    if (!TimeData::Read(arguments.first(), record)) {
        err << "printer-settings-cli: no cleaning record for " << arguments.first() << '\n';
        return cliFailed;
    }
    out << record << Qt::endl;
    return cliOk;
}

[[maybe_unused]] const bool g_cleanRegistered = CliCommands::Register(
    {"clean", "QUEUE [--deep | --bearing]",
     "clean the print head (deep or bearing cleaning) and wait for the printer", RunClean});
[[maybe_unused]] const bool g_nozzleRegistered = CliCommands::Register(
    {"nozzle-check", "QUEUE", "print the nozzle-check pattern of the printer's scheme",
     RunNozzleCheck});
[[maybe_unused]] const bool g_timeDataRegistered = CliCommands::Register(
    {"timedata", "QUEUE", "print the last-cleaning record (time stamp and counter)", RunTimeData});

} // namespace
