// SPDX-License-Identifier: Apache-2.0
// Two forms:
//
// "set QUEUE INDEX VALUE|TITLE [--page N] [--ignore-queued-jobs] [--json]": the item
// setting dialog's write (enter, set and save frames in one write through
// the driver data channel) and its read-back. Exit 0 only when the
// read-back shows the value, or the scheme sets AffirmReadDisable (said on
// stderr).
//
// "set QUEUE NAME=VALUE [NAME=VALUE...] [--page N] [--dry-run]
// [--ignore-queued-jobs] [--json]": items by the names backups use, written the way a restore
// writes them (every value checked first, one stream per page, each page
// confirmed by its read-back; values the printer already holds are not
// sent), with the restore's report and exit codes.
//
// Both take the per-printer lock and refuse a busy or off-line printer and
// a queue with a waiting print job (unless --ignore-queued-jobs; --force is
// its older, deprecated name).

#include "base/AppState.h"
#include "functions/SettingsWriteAccess.h"
#include "scheme/ItemSetting.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliItem.h"
#include "tools/cli/CliJson.h"
#include "tools/cli/CliQueue.h"
#include "tools/cli/CliRestore.h"

#include <algorithm>

namespace {

const QString kUsage = QStringLiteral("QUEUE INDEX VALUE|TITLE | QUEUE NAME=VALUE... [--page N] [--dry-run] "
                                      "[--ignore-queued-jobs] [--json]");

struct TSetReport
{
    const char *Status;   // as a restore reports an item
    int Exit;
};

TSetReport ReportText(const ItemSetting::TSetResult &result, const TCliItem &target, int32_t value,
                      QTextStream &out, QTextStream &err, bool json)
{
    using ItemSetting::TSet;
    switch (result.Outcome) {
    case TSet::Confirmed:
        if (!json)
            out << CliItem::Describe(target, result.ReadBack) << '\n';
        return {"changed", cliOk};
    case TSet::Unconfirmed:
        if (!json)
            out << CliItem::Describe(target, value) << '\n';
        err << "printer-settings-cli: sent, not confirmed: the scheme sets AffirmReadDisable\n";
        return {"unknown", cliOk};
    case TSet::Differs:
        err << "printer-settings-cli: sent, but the printer reports "
            << CliItem::Describe(target, result.ReadBack) << '\n';
        return {"failed", cliFailed};
    case TSet::ReadBackFailed:
        err << "printer-settings-cli: sent, but the read-back did not report the item\n";
        return {"unknown", cliIncomplete};
    case TSet::SendFailed:
        err << "printer-settings-cli: the printer did not take the setting\n";
        return {"unknown", cliIncomplete};
    case TSet::FrameInvalid:
        err << "printer-settings-cli: the scheme's set frame of this item is not valid\n";
        break;
    }
    return {"failed", cliFailed};
}

void PrintJson(const QString &queue, const TCliItem &target, int32_t value,
               const ItemSetting::TSetResult &result, const TSetReport &report, QTextStream &out)
{
    const bool readBack = result.Outcome == ItemSetting::TSet::Confirmed || result.Outcome == ItemSetting::TSet::Differs;
    const QJsonObject item{{"page", int(target.Page)},
                           {"index", target.Index},
                           {"name", target.Item.Name},
                           {"get", target.Item.GetInstruction},
                           {"status", report.Status},
                           {"wanted", CliJson::Value(true, value, CliItem::Title(target, value))},
                           {"before", QJsonValue::Null},
                           {"after", CliJson::Value(readBack, result.ReadBack, CliItem::Title(target, result.ReadBack))}};
    const QString key = QLatin1String(report.Status);
    CliJson::Print(out, QJsonObject{{"queue", queue},
                                    {"dry_run", false},
                                    {"result", report.Exit == cliOk ? "written"
                                               : report.Exit == cliIncomplete ? "incomplete" : "nothing-written"},
                                    {"changed", result.MayHaveChanged()},
                                    {"summary", QJsonObject{{key, 1}}},
                                    {"items", QJsonArray{item}}});
}

int SetByIndex(const TCliArguments &parsed, uint8_t page, QTextStream &out, QTextStream &err)
{
    const QString queue = parsed.Positional().at(0);
    const QString word = parsed.Positional().at(2);
    TCliItem target;
    if (const int status = CliItem::Resolve(parsed.Positional().at(1), page, true, target, err); status != cliOk)
        return status;
    int32_t value = 0;
    if (!CliItem::ValueFromWord(target, word, value)) {
        err << "printer-settings-cli: \"" << word << "\" is neither a value nor a title of "
            << target.Item.Name << " (see: printer-settings-cli scheme)\n";
        return cliUsage;
    }
    TPrinterLock lock;
    const TWriteAccessResult access =
        SettingsWriteAccess::Acquire(queue, QStringLiteral("set"),
                                     CliOption::OverridesOf(parsed, false, err).IgnoreQueuedJobs, lock);
    if (access.Access != TWriteAccess::Granted) {
        err << "printer-settings-cli: " << queue << ": " << access.Refusal
            << (access.Access == TWriteAccess::JobsQueued ? " (--ignore-queued-jobs writes anyway)" : "") << '\n';
        return cliFailed;
    }
    // A printer that does not answer on its port gets nothing: the set
    // would fail without telling whether any byte went out.
    if (const QString absent = CliQueue::AbsentPrinter(queue); !absent.isEmpty()) {
        err << "printer-settings-cli: " << queue << ": " << absent << "; nothing was sent\n";
        return cliFailed;
    }
    const ItemSetting::TSetResult result =
        ItemSetting::SetValue(g_SchemeOptions->GlobalInfos(), queue, target.Item, value);
    if (result.MayHaveChanged())
        CliOutcome::MarkPrinterWritten();
    const bool json = parsed.IsSet(QStringLiteral("json"));
    const TSetReport report = ReportText(result, target, value, out, err, json);
    if (json)
        PrintJson(queue, target, value, result, report, out);
    return report.Exit;
}

// NAME=VALUE words into the items of a backup: exit code 0, else cliUsage
// with a message.
int NamedValues(const QStringList &words, uint8_t page, bool pageGiven, TSettingsBackup &wanted, QTextStream &err)
{
    for (const QString &word : words) {
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            err << "printer-settings-cli: \"" << word << "\" is not NAME=VALUE\n";
            return cliUsage;
        }
        TCliItem target;
        if (const int status = CliItem::Resolve(word.left(equals), page, pageGiven, target, err); status != cliOk)
            return status;
        TBackupItem item;
        item.Index = target.Index;
        item.Name = target.Item.Name;
        item.GetInstruction = target.Item.GetInstruction;
        item.Reported = true;
        if (!CliItem::ValueFromWord(target, word.mid(equals + 1), item.Value)) {
            err << "printer-settings-cli: \"" << word.mid(equals + 1) << "\" is neither a value nor a title of "
                << target.Item.Name << " (see: printer-settings-cli scheme)\n";
            return cliUsage;
        }
        TBackupPage *pageOfItem = nullptr;
        for (TBackupPage &candidate : wanted.Pages)
            pageOfItem = candidate.Page == target.Page ? &candidate : pageOfItem;
        if (!pageOfItem) {
            wanted.Pages.append(TBackupPage{target.Page, {}});
            pageOfItem = &wanted.Pages.last();
        }
        pageOfItem->Items.append(item);
    }
    // Pages in the order a backup holds them, whatever the order of the words.
    const QVector<uint8_t> order = SettingsBackup::BackupPages();
    std::stable_sort(wanted.Pages.begin(), wanted.Pages.end(), [&order](const TBackupPage &a, const TBackupPage &b) {
        return order.indexOf(a.Page) < order.indexOf(b.Page);
    });
    return cliOk;
}

int SetByName(const TCliArguments &parsed, uint8_t page, QTextStream &out, QTextStream &err)
{
    TSettingsBackup wanted;
    if (const int status = NamedValues(parsed.Positional().mid(1), page, parsed.IsSet(QStringLiteral("page")),
                                       wanted, err);
        status != cliOk)
        return status;
    TCliRestoreOptions options;
    options.Action = QStringLiteral("set");
    options.DryRun = parsed.IsSet(QStringLiteral("dry-run"));
    // Names were resolved in this printer's scheme: no other model to accept.
    options.IgnoreQueuedJobs = CliOption::OverridesOf(parsed, false, err).IgnoreQueuedJobs;
    options.Json = parsed.IsSet(QStringLiteral("json"));
    return CliRestore::Run(parsed.Positional().at(0), wanted, options, out, err);
}

int RunSet(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("set"), kUsage,
                         {CliOption::Page(), CliOption::DryRun(), CliOption::IgnoreQueuedJobs(), CliOption::Force(),
                          CliOption::Json()});
    if (const auto result = parsed.Parse(arguments, 2, -1, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    uint8_t page = PageCode::Base;
    const bool byIndex = CliItem::IsIndex(parsed.Positional().at(1));
    if (!CliOption::PageValue(parsed, PageCode::Base, page) || (byIndex && parsed.Positional().size() != 3)
        || (byIndex && parsed.IsSet(QStringLiteral("dry-run")))) {
        parsed.PrintUsage(err);
        return cliUsage;
    }
    CliQueue::ReportBoxesTo(err);
    if (!CliQueue::Open(parsed.Positional().at(0), err))
        return cliFailed;
    return byIndex ? SetByIndex(parsed, page, out, err) : SetByName(parsed, page, out, err);
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("set"), kUsage,
     QStringLiteral("write one item by index and confirm it by reading it back, or items by name as a restore does"),
     RunSet});

} // namespace
