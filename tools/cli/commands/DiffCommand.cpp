// SPDX-License-Identifier: Apache-2.0
// "diff A B [--json]": A and B are each a backup file or a queue
// ("file:PATH", "queue:NAME", or a bare word as CliBackup decides). One
// line per item whose values differ: "PAGE:INDEX NAME [GET]<TAB>A's TITLE
// (VALUE)<TAB>B's". Exit 0 when equal, 1 when different, 2 when a side
// cannot be read or the command line is wrong (as diff(1) does).

#include "functions/SettingsDiff.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliBackup.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliJson.h"

namespace {

const QString kUsage = QStringLiteral("A B [--json]   (each file:PATH, queue:NAME, a backup file or a queue)");

QString SideText(const TBackupItem *item)
{
    return item ? CliBackup::ValueText(*item) : QStringLiteral("absent");
}

QJsonValue SideJson(const TBackupItem *item)
{
    if (!item)
        return QJsonValue::Null;
    return QJsonObject{{"reported", item->Reported},
                       {"value", item->Reported ? QJsonValue(item->Value) : QJsonValue(QJsonValue::Null)},
                       {"title", item->Reported ? QJsonValue(item->Title) : QJsonValue(QJsonValue::Null)}};
}

void PrintJson(const QVector<TDiffEntry> &entries, QTextStream &out)
{
    QJsonArray differences;
    for (const TDiffEntry &entry : entries) {
        const TBackupItem &named = entry.A ? *entry.A : *entry.B;
        differences.append(QJsonObject{{"page", int(entry.Page)},
                                       {"index", named.Index},
                                       {"name", entry.Name},
                                       {"get", entry.GetInstruction},
                                       {"a", SideJson(entry.A)},
                                       {"b", SideJson(entry.B)}});
    }
    CliJson::Print(out, QJsonObject{{"equal", entries.isEmpty()}, {"differences", differences}});
}

int RunDiff(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("diff"), kUsage, {CliOption::Json()});
    if (const auto result = parsed.Parse(arguments, 2, 2, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    TSettingsBackup a;
    TSettingsBackup b;
    if (!CliBackup::FromFileOrQueue(parsed.Positional().at(0), a, err)
        || !CliBackup::FromFileOrQueue(parsed.Positional().at(1), b, err))
        return cliUsage;
    if (!SettingsBackup::SameModel(a, b))
        err << "printer-settings-cli: note: A is " << a.PrinterName << ", B is " << b.PrinterName << '\n';
    const QVector<TDiffEntry> entries = SettingsDiff::Compare(a, b);
    if (parsed.IsSet(QStringLiteral("json"))) {
        PrintJson(entries, out);
    } else {
        for (const TDiffEntry &entry : entries) {
            const TBackupItem &named = entry.A ? *entry.A : *entry.B;
            out << CliBackup::ItemLabel(entry.Page, named) << '\t' << SideText(entry.A) << '\t'
                << SideText(entry.B) << '\n';
        }
    }
    return entries.isEmpty() ? cliOk : cliFailed;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("diff"), QStringLiteral("A B [--json]"),
     QStringLiteral("list the items whose values differ between two backups or queues (file:PATH, queue:NAME)"),
     RunDiff, cliUsage});

} // namespace
