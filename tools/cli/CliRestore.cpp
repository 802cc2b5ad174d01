// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/CliRestore.h"

#include "base/AppState.h"
#include "functions/SettingsRestore.h"
#include "functions/SettingsWriteAccess.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliBackup.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliJson.h"
#include "tools/cli/CliOutput.h"
#include "tools/cli/CliQueue.h"
#include "tools/cli/CliSignals.h"

#include <QMap>

#include <algorithm>

namespace CliRestore {

namespace {

// Carries a restore from the lock to the exit code. Run takes the lock, finds the USB printer and
// lets SettingsRestore read the pages and plan the entries; then exactly one of DryRun, Refuse,
// RefuseAllSkipped or Write reports them and gives the exit code. The entries are the shared
// state: their Status, Write flag and before and after values feed the text lines, the JSON and
// the counts. g_SchemeOptions must hold the queue's scheme before Run, because the plan and the
// titles come from it.
struct TStatusName
{
    TRestoreStatus Status;
    const char *Word;   // in the text report
    const char *Key;    // in JSON and the summary
};
// A new status needs a row here: NameOf answers a status it does not find with the first row, and
// SummaryJson takes its zero counts from these rows.
const TStatusName kStatusNames[] = {
    {TRestoreStatus::Changed, "changed", "changed"},
    {TRestoreStatus::Unchanged, "unchanged", "unchanged"},
    {TRestoreStatus::Failed, "failed", "failed"},
    {TRestoreStatus::Skipped, "skipped", "skipped"},
    {TRestoreStatus::Unknown, "unknown", "unknown"},
    {TRestoreStatus::NotSent, "not sent", "not-sent"},
};

const TStatusName &NameOf(TRestoreStatus status)
{
    for (const TStatusName &name : kStatusNames) {
        if (name.Status == status)
            return name;
    }
    return kStatusNames[0];
}

QString Title(const TRestoreEntry &entry, int32_t value)
{
    // A negative Index cannot be looked up in the scheme, so the title stored in the backup stands
    // in, whatever `value` is.
    if (entry.Index < 0)
        return CliOutput::Field(entry.Backup.Title);
    return CliOutput::Field(g_SchemeOptions->GetTitleFromValue(entry.Page, entry.Index, value));
}

// The printer's value of an entry as "TITLE (VALUE)".
QString PrinterValue(const TRestoreEntry &entry, bool has, int32_t value)
{
    return has ? QStringLiteral("%1 (%2)").arg(Title(entry, value)).arg(value)
               : QStringLiteral("not reported");
}

QString Label(const TRestoreEntry &entry)
{
    return CliOutput::Field(CliBackup::ItemLabel(entry.Page, entry.Backup));
}

QString Detail(const TRestoreEntry &entry)
{
    const QString wanted = PrinterValue(entry, entry.Backup.Reported, entry.Backup.Value);
    switch (entry.Status) {
    // With Before 0 titled Off and After 1 titled On this gives "Off (0) -> On (1)"; a side
    // without a value reads "not reported".
    case TRestoreStatus::Changed:
        return PrinterValue(entry, entry.HasBefore, entry.Before) + QStringLiteral(" -> ")
             + PrinterValue(entry, entry.HasAfter, entry.After);
    case TRestoreStatus::Unchanged:
        return PrinterValue(entry, entry.HasBefore, entry.Before);
    case TRestoreStatus::Failed:
    case TRestoreStatus::Unknown:
    case TRestoreStatus::NotSent: {
        QString text = entry.Reason + QStringLiteral("; wanted ") + wanted;
        // The latest known value wins: After when the printer was read again, else Before, worded
        // "had". For example "REASON; wanted On (1), printer Off (0)".
        if (entry.HasAfter)
            text += QStringLiteral(", printer ") + PrinterValue(entry, true, entry.After);
        else if (entry.HasBefore)
            text += QStringLiteral(", printer had ") + PrinterValue(entry, true, entry.Before);
        return CliOutput::Field(text);
    }
    // Leaves the switch for the return below, which shows the reason alone, as no value was
    // compared or sent.
    case TRestoreStatus::Skipped:
        break;
    }
    return CliOutput::Field(entry.Reason);
}

void PrintLine(const TRestoreEntry &entry, QTextStream &out)
{
    out << NameOf(entry.Status).Word << '\t' << Label(entry) << '\t' << Detail(entry) << '\n';
}

QString Summary(const QVector<TRestoreEntry> &entries)
{
    // A status without entries has no key here, and value() then gives 0, so the first four counts
    // can be printed unconditionally.
    QMap<TRestoreStatus, int> counts;
    for (const TRestoreEntry &entry : entries)
        ++counts[entry.Status];
    QString text = QStringLiteral("%1 changed, %2 unchanged, %3 failed, %4 skipped")
                       .arg(counts.value(TRestoreStatus::Changed))
                       .arg(counts.value(TRestoreStatus::Unchanged))
                       .arg(counts.value(TRestoreStatus::Failed))
                       .arg(counts.value(TRestoreStatus::Skipped));
    // These two counts appear together as soon as one is above zero: 1 unknown and no unsent item
    // adds ", 1 unknown, 0 not sent".
    if (counts.value(TRestoreStatus::Unknown) + counts.value(TRestoreStatus::NotSent) > 0)
        text += QStringLiteral(", %1 unknown, %2 not sent")
                    .arg(counts.value(TRestoreStatus::Unknown))
                    .arg(counts.value(TRestoreStatus::NotSent));
    return text;
}

QJsonObject EntryJson(const TRestoreEntry &entry, bool dryRun)
{
    // In a dry run the Write flag decides, not Status, because a planned entry has no outcome yet.
    // SummaryJson uses the same test; the two must stay alike or the counts would not match the
    // items.
    const QString status = dryRun && entry.Write ? QStringLiteral("would-change")
                                                 : QLatin1String(NameOf(entry.Status).Key);
    // An entry without a place in the scheme gets a null index, not -1. Each value is passed with
    // its flag, so that a missing one can be told from a real 0.
    QJsonObject object{
        {"page", int(entry.Page)},
        {"index", entry.Index >= 0 ? QJsonValue(entry.Index) : QJsonValue(QJsonValue::Null)},
        {"name", entry.Backup.Name},
        {"get", entry.Backup.GetInstruction},
        {"status", status},
        {"wanted", CliJson::Value(entry.Backup.Reported, entry.Backup.Value, Title(entry, entry.Backup.Value))},
        {"before", CliJson::Value(entry.HasBefore, entry.Before, Title(entry, entry.Before))},
        {"after", CliJson::Value(entry.HasAfter, entry.After, Title(entry, entry.After))}};
    if (!entry.Reason.isEmpty())
        object.insert("reason", entry.Reason);
    return object;
}

QJsonObject SummaryJson(const QVector<TRestoreEntry> &entries, bool dryRun)
{
    QJsonObject counts;
    // Starts each status at 0 so that a reader finds the same keys whatever the entries hold;
    // "would-change" is added for dry runs only.
    for (const TStatusName &name : kStatusNames)
        counts.insert(QLatin1String(name.Key), 0);
    if (dryRun)
        counts.insert("would-change", 0);
    for (const TRestoreEntry &entry : entries) {
        const QString key = dryRun && entry.Write ? QStringLiteral("would-change")
                                                  : QLatin1String(NameOf(entry.Status).Key);
        // insert() replaces the value of a key already there, so this counts up: the second failed
        // entry turns "failed" from 1 into 2.
        counts.insert(key, counts.value(key).toInt() + 1);
    }
    return counts;
}

void PrintJson(const QString &queue, const QVector<TRestoreEntry> &entries, const TCliRestoreOptions &options,
               const QString &result, QTextStream &out)
{
    QJsonArray items;
    bool changed = false;
    for (const TRestoreEntry &entry : entries) {
        items.append(EntryJson(entry, options.DryRun));
        // Unknown counts as changed because the value may have reached the printer without being
        // confirmed. In a dry run a planned write counts too, so there the flag means "would
        // change".
        changed |= entry.Status == TRestoreStatus::Changed || entry.Status == TRestoreStatus::Unknown
                 || (options.DryRun && entry.Write);
    }
    CliJson::Print(out, QJsonObject{{"queue", queue},
                                    {"dry_run", options.DryRun},
                                    {"result", result},
                                    {"changed", changed},
                                    {"summary", SummaryJson(entries, options.DryRun)},
                                    {"items", items}});
}

int DryRun(const QString &queue, const QVector<TRestoreEntry> &entries, const TCliRestoreOptions &options,
           QTextStream &out)
{
    // Run comes here both with a refused plan and with a good one, so the result is worked out
    // again for the exit code; a dry run fails where the real run would refuse.
    const bool refused = SettingsRestore::Refused(entries);
    if (options.Json) {
        PrintJson(queue, entries, options, refused ? QStringLiteral("would-fail") : QStringLiteral("checked"), out);
        return refused ? cliFailed : cliOk;
    }
    int change = 0, fail = 0, skip = 0;
    for (const TRestoreEntry &entry : entries) {
        // Write is tested before Status, so a planned entry is listed as a change. Entries that
        // are neither planned, failed nor skipped, such as unchanged ones, are not printed or
        // counted.
        if (entry.Write) {
            out << "would change\t" << Label(entry) << '\t' << PrinterValue(entry, entry.HasBefore, entry.Before)
                << " -> " << PrinterValue(entry, true, entry.Backup.Value) << '\n';
            ++change;
        } else if (entry.Status == TRestoreStatus::Failed) {
            out << "would fail\t" << Label(entry) << '\t' << Detail(entry) << '\n';
            ++fail;
        } else if (entry.Status == TRestoreStatus::Skipped) {
            out << "skipped\t" << Label(entry) << '\t' << Detail(entry) << '\n';
            ++skip;
        }
    }
    // The change count is always printed, the others only above zero: "3 item(s) would change, 1
    // would fail; nothing was sent".
    out << change << " item(s) would change";
    if (fail > 0)
        out << ", " << fail << " would fail";
    if (skip > 0)
        out << ", " << skip << " skipped";
    out << "; nothing was sent\n";
    return refused ? cliFailed : cliOk;
}

// One failed entry stops the whole restore before any write. Text output names just the failed
// entries on `err`; the JSON document carries all entries, so the good ones can be seen there.
int Refuse(const QString &queue, const QVector<TRestoreEntry> &entries, const TCliRestoreOptions &options,
           QTextStream &out, QTextStream &err)
{
    int count = 0;
    for (const TRestoreEntry &entry : entries) {
        if (entry.Status != TRestoreStatus::Failed)
            continue;
        err << "printer-settings-cli: " << Label(entry) << ": " << Detail(entry) << '\n';
        ++count;
    }
    err << "printer-settings-cli: " << count << " item(s) cannot be written; nothing was sent\n";
    if (options.Json)
        PrintJson(queue, entries, options, QStringLiteral("refused"), out);
    return cliFailed;
}

struct TEndName
{
    TRestoreEnd End;
    const char *Result;
    int Exit;
};
// Every TRestoreEnd needs a row, because Write dereferences the result of its search without
// testing for the end of the table.
const TEndName kEnds[] = {
    {TRestoreEnd::Written, "written", cliOk},
    {TRestoreEnd::NothingWritten, "nothing-written", cliFailed},
    {TRestoreEnd::Incomplete, "incomplete", cliIncomplete},
    {TRestoreEnd::Stopped, "stopped", cliInterrupted},
};

// Nothing to write and nothing the printer already holds: every item was
// skipped (another model's backup, or one without values). Not a success.
bool AllSkipped(const QVector<TRestoreEntry> &entries)
{
    // all_of is true for an empty list as well, so a plan without entries also ends in
    // RefuseAllSkipped.
    return std::all_of(entries.begin(), entries.end(),
                       [](const TRestoreEntry &entry) { return !entry.Write && entry.Status == TRestoreStatus::Skipped; });
}

int RefuseAllSkipped(const QString &queue, const QVector<TRestoreEntry> &entries, const TCliRestoreOptions &options,
                     QTextStream &out, QTextStream &err)
{
    if (options.Json) {
        PrintJson(queue, entries, options, QStringLiteral("nothing-written"), out);
    } else {
        for (const TRestoreEntry &entry : entries)
            out << "skipped\t" << Label(entry) << '\t' << Detail(entry) << '\n';
    }
    err << "printer-settings-cli: " << queue << ": every item was skipped; nothing was sent\n";
    return cliFailed;
}

// What the printer may now hold: an entry written (confirmed or not) or
// failed after its page was sent.
bool PrinterMayHaveChanged(const QVector<TRestoreEntry> &entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const TRestoreEntry &entry) {
        // Write keeps out entries that failed in the planning, which were never due to be sent;
        // with it, Failed means the page may have reached the printer.
        return entry.Write
               && (entry.Status == TRestoreStatus::Changed || entry.Status == TRestoreStatus::Unknown
                   || entry.Status == TRestoreStatus::Failed);
    });
}

int Write(const QString &queue, int usbPrinter, QVector<TRestoreEntry> &entries,
          const TCliRestoreOptions &options, QTextStream &out, QTextStream &err)
{
    // Made before the first page is sent and alive until the return, so a signal during the final
    // report is also held back and cannot cut the output short.
    TCliStopSignals stopSignals;
    TRestoreProgress progress;
    progress.StopRequested = [&stopSignals] { return stopSignals.StopRequested(); };
    // Captures `entries` by reference: SettingsRestore::Write updates the same vector, so the
    // lines show the page's new statuses. With JSON nothing is printed here, as the single
    // document follows at the end.
    progress.PageDone = [&](uint8_t page) {
        if (options.Json)
            return;
        for (const TRestoreEntry &entry : entries) {
            if (entry.Page == page)
                PrintLine(entry, out);
        }
        // Without the flush, finished pages could sit in the buffer while later ones are written,
        // and be lost if the process died.
        out.flush();
    };
    const TRestoreEnd end = SettingsRestore::Write(*g_SchemeOptions, usbPrinter, entries, progress);
    // Done before the returns below, so that it also holds for a stopped or incomplete run.
    if (PrinterMayHaveChanged(entries))
        CliOutcome::MarkPrinterWritten();
    const TEndName &name = *std::find_if(std::begin(kEnds), std::end(kEnds),
                                         [end](const TEndName &row) { return row.End == end; });
    if (options.Json)
        PrintJson(queue, entries, options, QLatin1String(name.Result), out);
    else
        out << Summary(entries) << '\n';
    out.flush();
    // The exit code comes from the signal, not from the table: SIGINT gives 128 + 2 = 130.
    if (end == TRestoreEnd::Stopped) {
        err << "printer-settings-cli: stopped by a signal; the pages reported as changed were written, "
               "the items \"not sent\" were not\n";
        return stopSignals.ExitCode();
    }
    // A signal during the last page: everything was done, but the caller
    // asked to stop and is told so.
    if (stopSignals.StopRequested())
        return stopSignals.ExitCode();
    if (end == TRestoreEnd::Incomplete)
        err << "printer-settings-cli: incomplete: part of the values was written (or may have been); "
               "see the items not \"changed\" or \"unchanged\"\n";
    return name.Exit;
}

} // namespace

int Run(const QString &queue, const TSettingsBackup &backup, const TCliRestoreOptions &options,
        QTextStream &out, QTextStream &err)
{
    // Lives until Run returns, so one lock covers reading, planning and writing, and the plan
    // still matches the printer when it is sent. A dry run takes it too.
    TPrinterLock lock;
    const TWriteAccessResult access = SettingsWriteAccess::Acquire(queue, options.Action, options.IgnoreQueuedJobs, lock);
    if (access.Access != TWriteAccess::Granted) {
        err << "printer-settings-cli: " << queue << ": " << access.Refusal;
        if (access.Access == TWriteAccess::JobsQueued)
            err << " (--ignore-queued-jobs writes anyway)";
        // Some refusals already say that nothing was sent; the search, which ignores case, keeps
        // the message from saying it twice.
        err << (access.Refusal.contains(QLatin1String("nothing was sent"), Qt::CaseInsensitive) ? "\n"
                                                                                                : "; nothing was sent\n");
        return cliFailed;
    }
    // UsbPrinter has already written its message to `err` when it gives -1, so none is added here.
    const int usbPrinter = CliQueue::UsbPrinter(err);
    if (usbPrinter < 0)
        return cliFailed;
    QVector<TRestoreEntry> entries;
    QString error;
    if (!SettingsRestore::ReadAndPlan(*g_SchemeOptions, usbPrinter, backup, options.OtherModel, entries, error)) {
        err << "printer-settings-cli: " << queue << ": " << error << '\n';
        return cliFailed;
    }
    // Checked first, so that Write is never given a plan with refused entries.
    if (SettingsRestore::Refused(entries))
        return options.DryRun ? DryRun(queue, entries, options, out) : Refuse(queue, entries, options, out, err);
    // Comes before the dry-run test, so a dry run with nothing but skipped items fails like the
    // real one instead of reporting 0 changes as a success.
    if (AllSkipped(entries))
        return RefuseAllSkipped(queue, entries, options, out, err);
    if (options.DryRun)
        return DryRun(queue, entries, options, out);
    return Write(queue, usbPrinter, entries, options, out, err);
}

} // namespace CliRestore
