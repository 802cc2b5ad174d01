// "diff A B": A and B are backup files or queues. One line per item whose
// values differ: "PAGE:INDEX NAME [GET]<TAB>A's TITLE (VALUE)<TAB>B's".
// Exit 0 when equal, 1 when different, 2 when a side cannot be read (as
// diff(1) does).

#include "functions/SettingsDiff.h"
#include "tools/cli/CliBackup.h"
#include "tools/cli/CliCommand.h"

namespace {

QString SideText(const TBackupItem *item)
{
    return item ? CliBackup::ValueText(*item) : QStringLiteral("absent");
}

int RunDiff(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 2) {
        err << "usage: printer-settings-cli diff A B   (each a backup file or a queue)\n";
        return cliUsage;
    }
    TSettingsBackup a;
    TSettingsBackup b;
    if (!CliBackup::FromFileOrQueue(arguments.at(0), a, err)
        || !CliBackup::FromFileOrQueue(arguments.at(1), b, err))
        return cliUsage;
    if (!SettingsBackup::SameModel(a, b))
        err << "printer-settings-cli: note: A is " << a.PrinterName << ", B is " << b.PrinterName << '\n';
    const QVector<TDiffEntry> entries = SettingsDiff::Compare(a, b);
    for (const TDiffEntry &entry : entries) {
        const TBackupItem &named = entry.A ? *entry.A : *entry.B;
        out << CliBackup::ItemLabel(entry.Page, named) << '\t' << SideText(entry.A) << '\t'
            << SideText(entry.B) << '\n';
    }
    return entries.isEmpty() ? cliOk : cliFailed;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("diff"), QStringLiteral("A B"),
     QStringLiteral("list the items whose values differ between two backups or queues"), RunDiff});

} // namespace
