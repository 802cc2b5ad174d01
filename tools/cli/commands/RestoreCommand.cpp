// SPDX-License-Identifier: Apache-2.0
// "restore QUEUE FILE [--dry-run] [--ignore-queued-jobs] [--other-model]
// [--json]": writes the backup's
// values that differ from the printer's, one enter ... save stream per
// page. Everything that can be checked is checked before the first byte:
// the file whole (format, duplicate names, no items), the model (a backup
// of another model only with --other-model, which skips the items the printer's
// scheme lacks), the printer's readiness and the per-printer lock, and
// every item (its value, unknown items, an item twice). Each page's result
// is printed as soon as its read-back confirms it; the first page not
// confirmed ends the restore. --dry-run runs exactly those checks and
// prints what would change, be skipped and fail.

#include "base/AppState.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliBackup.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliQueue.h"
#include "tools/cli/CliRestore.h"

namespace {

const QString kUsage = QStringLiteral("QUEUE FILE [--dry-run] [--ignore-queued-jobs] [--other-model] [--json]");

int RunRestore(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("restore"), kUsage,
                         {CliOption::DryRun(), CliOption::IgnoreQueuedJobs(), CliOption::OtherModel(),
                          CliOption::Force(), CliOption::Json()});
    if (const auto result = parsed.Parse(arguments, 2, 2, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    const QString queue = parsed.Positional().at(0);
    const QString file = parsed.Positional().at(1);
    TCliRestoreOptions options;
    options.Action = QStringLiteral("restore");
    options.DryRun = parsed.IsSet(QStringLiteral("dry-run"));
    const CliOption::TOverrides overrides = CliOption::OverridesOf(parsed, true, err);
    options.IgnoreQueuedJobs = overrides.IgnoreQueuedJobs;
    options.OtherModel = overrides.OtherModel;
    options.Json = parsed.IsSet(QStringLiteral("json"));

    TSettingsBackup backup;
    QString error;
    if (!SettingsBackup::Load(file, backup, error)) {
        err << "printer-settings-cli: " << error << "; nothing was sent\n";
        return cliFailed;
    }
    CliQueue::ReportBoxesTo(err);
    if (!CliQueue::Open(queue, err))
        return cliFailed;
    TSettingsBackup printer;
    SettingsBackup::FillFromModel(*g_SchemeOptions, printer);
    if (!SettingsBackup::SameModel(backup, printer) && !options.OtherModel) {
        err << "printer-settings-cli: the backup is of " << backup.PrinterName << " ("
            << backup.SettingCommand << "), the printer " << queue << " is "
            << printer.PrinterName << " (" << printer.SettingCommand
            << "); nothing was sent (--other-model restores it anyway)\n";
        return cliFailed;
    }
    return CliRestore::Run(queue, backup, options, out, err);
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("restore"), kUsage,
     QStringLiteral("check a backup whole, then write its differing values back page by page, "
                    "reporting each page as it is confirmed"),
     RunRestore});

} // namespace
