// SPDX-License-Identifier: Apache-2.0
// Ink maintenance from a shell, on the same actions as the item dialog:
//
//   clean QUEUE [--deep | --bearing] [--json]   head, deep or bearing cleaning
//   nozzle-check QUEUE [--json]                 the scheme's nozzle-check item
//   timedata QUEUE [--json]                     the last-cleaning record
//
// The result message goes to stdout (exit 0); a refusal or a failed send
// goes to stderr (exit 1, or 3 when the action had been sent) and nothing
// more is sent. --json: the messages go to stderr and stdout holds
// {"queue", "action", "result", "messages"} (timedata: {"queue", "record",
// "time", "counter"}).

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "functions/MaintenanceActions.h"
#include "functions/NozzleCheck.h"
#include "functions/TimeData.h"
#include "platform/WorkFolder.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliJson.h"
#include "tools/cli/CliPrinter.h"
#include "tools/cli/commands/CliMaintenanceUser.h"

namespace {

bool IsQueueArgument(const QString &argument)
{
    return !argument.isEmpty() && !argument.startsWith(QLatin1String("--"));
}

int RunAction(const QString &queue, const TSettingItem &item, const QString &modelCode, const QString &action,
              bool json, QTextStream &out, QTextStream &err)
{
    TCliMaintenanceUser user(out, err, json);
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
    const TStopSignals stop;
    const TActionResult result = TMaintenanceActions(context).RunItemAction(item);
    const int exitCode = ExitCodeOf(result);
    if (json)
        CliJson::Print(out, QJsonObject{{"queue", queue},
                                        {"action", action},
                                        {"result", ResultName(result.eStatus)},
                                        {"messages", QJsonArray::fromStringList(user.Messages())}});
    return exitCode;
}

// The scheme and the first maintenance item with `icon`; false (with a
// message, nothing sent) when the scheme is missing or has no such item.
bool PrepareItem(const QString &queue, const QString &icon, const char *what, TSettingItem &item,
                 QTextStream &err)
{
    CliPrinter::BoxesToErrorOutput(err);
    if (!CliPrinter::PrepareWorkFiles(queue, err) || !CliPrinter::LoadScheme(err))
        return false;
    if (!CliPrinter::FindItem(PageCode::Maintenance, CliPrinter::TMatchField::Icon, icon, item)) {
        err << "printer-settings-cli: the scheme of " << queue << " has no " << what
            << " item: this model has no such function; nothing was sent\n";
        return false;
    }
    return true;
}

int RunClean(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString icon = QStringLiteral("Ink_Clean");
    const char *what = "cleaning";
    QStringList rest = arguments;
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    if (rest.removeAll(QStringLiteral("--deep")) > 0) {
        icon = QStringLiteral("Ink_Deepclean");
        what = "deep cleaning";
    }
    if (rest.removeAll(QStringLiteral("--bearing")) > 0) {
        icon = icon == QLatin1String("Ink_Clean") ? QStringLiteral("Ink_Bearing_Clean") : QString();
        what = "bearing cleaning";
    }
    if (rest.size() != 1 || !IsQueueArgument(rest.first()) || icon.isEmpty()) {
        err << "usage: printer-settings-cli clean QUEUE [--deep | --bearing] [--json]\n";
        return cliUsage;
    }
    TSettingItem item;
    if (!PrepareItem(rest.first(), icon, what, item, err))
        return cliFailed;
    return RunAction(rest.first(), item, g_SchemeOptions->GlobalInfos().SettingCommand,
                     QString::fromLatin1(what).replace(u' ', u'-'), json, out, err);
}

int RunNozzleCheck(const QStringList &words, QTextStream &out, QTextStream &err)
{
    QStringList arguments = words;
    const bool json = arguments.removeAll(QStringLiteral("--json")) > 0;
    if (arguments.size() != 1 || !IsQueueArgument(arguments.first())) {
        err << "usage: printer-settings-cli nozzle-check QUEUE [--json]\n";
        return cliUsage;
    }
    TSettingItem item;
    if (!PrepareItem(arguments.first(), QStringLiteral("Ink_Holecheck"), "nozzle-check", item, err))
        return cliFailed;
    return RunAction(arguments.first(), item, g_SchemeOptions->GlobalInfos().SettingCommand,
                     QStringLiteral("nozzle-check"), json, out, err);
}

int RunTimeData(const QStringList &words, QTextStream &out, QTextStream &err)
{
    QStringList arguments = words;
    const bool json = arguments.removeAll(QStringLiteral("--json")) > 0;
    if (arguments.size() != 1 || !IsQueueArgument(arguments.first())) {
        err << "usage: printer-settings-cli timedata QUEUE [--json]\n";
        return cliUsage;
    }
    QString record;
    if (!TimeData::Read(arguments.first(), record)) {
        err << "printer-settings-cli: no cleaning record for " << arguments.first() << '\n';
        return cliFailed;
    }
    if (json) {
        // "yyyy/mm/dd hh:mm:ss counter"
        const QStringList fields = record.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool counted = false;
        const int counter = fields.size() == 3 ? fields.at(2).toInt(&counted) : 0;
        CliJson::Print(out, QJsonObject{{"queue", arguments.first()},
                                        {"record", record},
                                        {"time", fields.size() == 3 ? QJsonValue(QString(fields.at(0)).replace(u'/', u'-')
                                                                                 + u'T' + fields.at(1))
                                                                    : QJsonValue(QJsonValue::Null)},
                                        {"counter", counted ? QJsonValue(counter) : QJsonValue(QJsonValue::Null)}});
    } else {
        out << record << Qt::endl;
    }
    return cliOk;
}

[[maybe_unused]] const bool g_cleanRegistered = CliCommands::Register(
    {"clean", "QUEUE [--deep | --bearing] [--json]",
     "clean the print head (deep or bearing cleaning) and wait for the printer", RunClean});
[[maybe_unused]] const bool g_nozzleRegistered = CliCommands::Register(
    {"nozzle-check", "QUEUE [--json]", "print the nozzle-check pattern of the printer's scheme",
     RunNozzleCheck});
[[maybe_unused]] const bool g_timeDataRegistered = CliCommands::Register(
    {"timedata", "QUEUE [--json]", "print the last-cleaning record (time stamp and counter)", RunTimeData});

} // namespace
