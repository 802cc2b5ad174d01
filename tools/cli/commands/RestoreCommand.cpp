// "restore QUEUE FILE [--dry-run] [--force]": writes the backup's values
// that differ from the printer's, one enter ... save stream per page, reads
// every page back and reports each item: changed, unchanged, failed or
// skipped. The file is checked whole before anything is sent; a backup of
// another model is refused unless --force. --dry-run only reads the
// printer and prints what would change. Exit 0 only when nothing failed.

#include "base/AppState.h"
#include "functions/SettingsRestore.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliBackup.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliQueue.h"

namespace {

struct TRestoreArguments
{
    QString Queue;
    QString File;
    bool DryRun = false;
    bool Force = false;
};

bool ParseArguments(QStringList arguments, TRestoreArguments &parsed)
{
    parsed.DryRun = CliQueue::TakeFlag(arguments, QStringLiteral("--dry-run"));
    parsed.Force = CliQueue::TakeFlag(arguments, QStringLiteral("--force"));
    if (arguments.size() != 2 || arguments.at(0).startsWith(QLatin1String("--"))
        || arguments.at(1).startsWith(QLatin1String("--")))
        return false;
    parsed.Queue = arguments.at(0);
    parsed.File = arguments.at(1);
    return true;
}

QString StatusWord(TRestoreStatus status)
{
    switch (status) {
    case TRestoreStatus::Changed:
        return QStringLiteral("changed");
    case TRestoreStatus::Unchanged:
        return QStringLiteral("unchanged");
    case TRestoreStatus::Failed:
        return QStringLiteral("failed");
    case TRestoreStatus::Skipped:
        break;
    }
    return QStringLiteral("skipped");
}

// The printer's value of an entry as "TITLE (VALUE)".
QString PrinterValue(const TRestoreEntry &entry, bool has, int32_t value)
{
    if (!has)
        return QStringLiteral("not reported");
    return QStringLiteral("%1 (%2)")
        .arg(g_SchemeOptions->GetTitleFromValue(entry.Page, entry.Index, value).simplified())
        .arg(value);
}

void PrintPlan(const QVector<TRestoreEntry> &entries, QTextStream &out)
{
    int count = 0;
    for (const TRestoreEntry &entry : entries) {
        if (!entry.Write)
            continue;
        out << "would change\t" << CliBackup::ItemLabel(entry.Page, entry.Backup) << '\t'
            << PrinterValue(entry, entry.HasBefore, entry.Before) << " -> "
            << CliBackup::ValueText(entry.Backup) << '\n';
        ++count;
    }
    out << count << " item(s) would change; nothing was sent\n";
}

QString Detail(const TRestoreEntry &entry)
{
    switch (entry.Status) {
    case TRestoreStatus::Changed:
        return PrinterValue(entry, entry.HasBefore, entry.Before) + QStringLiteral(" -> ")
             + PrinterValue(entry, entry.HasAfter, entry.After);
    case TRestoreStatus::Unchanged:
        return PrinterValue(entry, entry.HasAfter, entry.After);
    case TRestoreStatus::Failed: {
        QString text = entry.Reason + QStringLiteral("; backup ") + CliBackup::ValueText(entry.Backup);
        if (entry.HasAfter)
            text += QStringLiteral(", printer ") + PrinterValue(entry, true, entry.After);
        return text;
    }
    case TRestoreStatus::Skipped:
        break;
    }
    return entry.Reason;
}

void PrintReport(const QVector<TRestoreEntry> &entries, QTextStream &out)
{
    int counts[4] = {0, 0, 0, 0};
    for (const TRestoreEntry &entry : entries) {
        ++counts[int(entry.Status)];
        out << StatusWord(entry.Status) << '\t' << CliBackup::ItemLabel(entry.Page, entry.Backup)
            << '\t' << Detail(entry) << '\n';
    }
    out << counts[int(TRestoreStatus::Changed)] << " changed, "
        << counts[int(TRestoreStatus::Unchanged)] << " unchanged, "
        << counts[int(TRestoreStatus::Failed)] << " failed, "
        << counts[int(TRestoreStatus::Skipped)] << " skipped\n";
}

int RunRestore(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TRestoreArguments parsed;
    if (!ParseArguments(arguments, parsed)) {
        err << "usage: printer-settings-cli restore QUEUE FILE [--dry-run] [--force]\n";
        return cliUsage;
    }
    TSettingsBackup backup;
    QString error;
    if (!SettingsBackup::Load(parsed.File, backup, error)) {
        err << "printer-settings-cli: " << error << "; nothing was sent\n";
        return cliFailed;
    }
    CliQueue::ReportBoxesTo(err);
    if (!CliQueue::Open(parsed.Queue, err))
        return cliFailed;
    TSettingsBackup printer;
    SettingsBackup::FillFromModel(*g_SchemeOptions, printer);
    if (!SettingsBackup::SameModel(backup, printer) && !parsed.Force) {
        err << "printer-settings-cli: the backup is of " << backup.PrinterName << " ("
            << backup.SettingCommand << "), the printer " << parsed.Queue << " is "
            << printer.PrinterName << " (" << printer.SettingCommand
            << "); nothing was sent (--force restores it anyway)\n";
        return cliFailed;
    }
    const int usbPrinter = CliQueue::UsbPrinter(err);
    if (usbPrinter < 0)
        return cliFailed;
    QVector<TRestoreEntry> entries;
    if (!SettingsRestore::Run(*g_SchemeOptions, usbPrinter, backup, parsed.DryRun, entries, error)) {
        err << "printer-settings-cli: " << error << '\n';
        return cliFailed;
    }
    if (parsed.DryRun) {
        PrintPlan(entries, out);
        return cliOk;
    }
    PrintReport(entries, out);
    return SettingsRestore::Succeeded(entries) ? cliOk : cliFailed;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("restore"), QStringLiteral("QUEUE FILE [--dry-run] [--force]"),
     QStringLiteral("write a backup's differing values back, one stream per page, and report "
                    "each item"),
     RunRestore});

} // namespace
