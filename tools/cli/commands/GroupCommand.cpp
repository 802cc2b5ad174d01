// SPDX-License-Identifier: Apache-2.0
// "group PRINTER SUBGROUP [--json]": the items of a sub-group as the group
// dialog shows them. The sub-group page is read from the USB printer; one
// line per item: index, item title, current value ("-" when the printer
// did not report it) and the title the dialog preselects ("-" when no list
// entry matches), separated by tabs (a field never holds a tab or a line
// break). Exit 1 when the read fails.
//
// --json: {"queue", "subgroup", "page", "items": [{"index", "name",
// "title", "reported", "value", "preselected"}]} (value null when not
// reported, preselected null when no entry matches).

#include "base/AppState.h"
#include "functions/GroupItemCommand.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliJson.h"
#include "tools/cli/CliOutput.h"
#include "tools/cli/CliPrinter.h"

namespace {

const QString kUsage = QStringLiteral("PRINTER SUBGROUP [--json]");

struct TGroupRow
{
    TSettingItem Item;
    bool Read = false;
    QString Preselected;   // empty: no entry matches
};

QVector<TGroupRow> Rows(uint8_t page)
{
    QVector<TGroupRow> rows;
    const int count = qMin(int(g_SchemeOptions->GetItemLength(page)), GroupItems::kMaxGroupItems);
    for (int i = 0; i < count; ++i) {
        TGroupRow row;
        g_SchemeOptions->GetItem(page, i, row.Item);
        row.Read = row.Item.ValueCurrent != kNotReadMarker;
        const int position = row.Read ? GroupItems::PreselectedPosition(row.Item, row.Item.ValueCurrent) : -1;
        if (position >= 0)
            row.Preselected = row.Item.RuleValues.TitleAt(position);
        rows.append(row);
    }
    return rows;
}

void PrintGroup(const QVector<TGroupRow> &rows, QTextStream &out)
{
    for (int i = 0; i < rows.size(); ++i) {
        const TGroupRow &row = rows.at(i);
        out << i << '\t' << CliOutput::Field(row.Item.Title) << '\t'
            << (row.Read ? QString::number(row.Item.ValueCurrent) : QStringLiteral("-")) << '\t'
            << (row.Preselected.isEmpty() ? QStringLiteral("-") : CliOutput::Field(row.Preselected)) << '\n';
    }
}

void PrintJson(const QString &printer, int subGroup, uint8_t page, const QVector<TGroupRow> &rows, QTextStream &out)
{
    QJsonArray items;
    for (int i = 0; i < rows.size(); ++i) {
        const TGroupRow &row = rows.at(i);
        items.append(QJsonObject{
            {"index", i},
            {"name", row.Item.Name},
            {"title", row.Item.Title},
            {"reported", row.Read},
            {"value", row.Read ? QJsonValue(row.Item.ValueCurrent) : QJsonValue(QJsonValue::Null)},
            {"preselected", row.Preselected.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(row.Preselected)}});
    }
    CliJson::Print(out, QJsonObject{{"queue", printer}, {"subgroup", subGroup}, {"page", int(page)}, {"items", items}});
}

int RunGroup(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("group"), kUsage, {CliOption::Json()});
    if (const auto result = parsed.Parse(arguments, 2, 2, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    bool ok = false;
    const int subGroup = parsed.Positional().at(1).toInt(&ok, 10);
    if (!ok) {
        parsed.PrintUsage(err);
        return cliUsage;
    }
    uint8_t page = 0;
    if (!GroupItems::SubGroupPage(subGroup, page)) {
        err << "printer-settings-cli: " << GroupItems::SubGroupOutOfIndexText(subGroup) << '\n';
        return cliUsage;
    }
    const QString printer = parsed.Positional().first();
    if (!CliPrinter::LoadAndReadPage(printer, page, QStringLiteral("sub-group %1").arg(subGroup), err))
        return cliFailed;
    const QVector<TGroupRow> rows = Rows(page);
    if (parsed.IsSet(QStringLiteral("json")))
        PrintJson(printer, subGroup, page, rows, out);
    else
        PrintGroup(rows, out);
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("group"), kUsage,
     QStringLiteral("read a sub-group's items from the printer over USB, with the values the group dialog preselects"),
     RunGroup});

} // namespace
