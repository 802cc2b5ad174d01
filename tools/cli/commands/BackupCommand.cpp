// SPDX-License-Identifier: Apache-2.0
// "backup QUEUE [-o FILE]": every readable page of the printer's scheme
// (base, advanced, sub-groups) read from the printer into one JSON
// document, on stdout or into FILE (a regular file written whole; a FIFO,
// a device or "-" written directly). Items the printer did not report are
// kept without a value; then the backup is incomplete: exit 3 and a
// message on stderr.

#include "functions/SettingsBackup.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliBackup.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliOutput.h"

namespace {

const QString kUsage = QStringLiteral("QUEUE [-o FILE]");

int Unreported(const TSettingsBackup &backup, int &total)
{
    int count = 0;
    total = 0;
    for (const TBackupPage &page : backup.Pages) {
        for (const TBackupItem &item : page.Items) {
            ++total;
            count += item.Reported ? 0 : 1;
        }
    }
    return count;
}

int RunBackup(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("backup"), kUsage, {CliOption::Output()});
    if (const auto result = parsed.Parse(arguments, 1, 1, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    const QString queue = parsed.Positional().first();
    const QString file = parsed.IsSet(QStringLiteral("o")) ? parsed.Value(QStringLiteral("o")) : QStringLiteral("-");
    TSettingsBackup backup;
    if (!CliBackup::FromQueue(queue, backup, err))
        return cliFailed;
    QString error;
    if (!CliOutput::WriteFile(file, SettingsBackup::ToJson(backup), out, error)) {
        err << "printer-settings-cli: " << error << '\n';
        return cliFailed;
    }
    int total = 0;
    if (const int missing = Unreported(backup, total); missing > 0) {
        err << "printer-settings-cli: " << queue << ": incomplete backup: the printer did not report "
            << missing << " of " << total << " items (kept as \"reported\": false)\n";
        return cliIncomplete;
    }
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("backup"), kUsage,
     QStringLiteral("save every value of the printer's base, advanced and group pages as JSON"),
     RunBackup});

} // namespace
