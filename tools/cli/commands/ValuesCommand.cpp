// SPDX-License-Identifier: Apache-2.0
// "values PRINTER [--page N] [--json]": one page read over USB, one line
// per item: index, GetInstruction, value ("-" when the printer did not
// report it) and the value's title, separated by tabs (a field never holds
// a tab or a line break). Exit 1 when the read fails.
//
// --json: {"queue", "page", "items": [{"index", "name", "get",
// "reported", "value", "title"}]} (value and title null when not reported).

#include "base/AppState.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliJson.h"
#include "tools/cli/CliOutput.h"
#include "tools/cli/CliPrinter.h"

namespace {

const QString kUsage = QStringLiteral("PRINTER [--page N] [--json]");

void PrintPage(uint8_t page, QTextStream &out)
{
    const int32_t count = g_SchemeOptions->GetItemLength(page);
    for (int32_t i = 0; i < count; ++i) {
        TSettingItem item;
        g_SchemeOptions->GetItem(page, i, item);
        const bool read = item.ValueCurrent != kNotReadMarker;
        out << i << '\t' << CliOutput::Field(item.GetInstruction) << '\t'
            << (read ? QString::number(item.ValueCurrent) : QStringLiteral("-")) << '\t'
            << (read ? CliOutput::Field(g_SchemeOptions->GetTitleFromValue(page, i, item.ValueCurrent)) : QString())
            << '\n';
    }
}

void PrintJson(const QString &printer, uint8_t page, QTextStream &out)
{
    QJsonArray items;
    for (int32_t i = 0; i < g_SchemeOptions->GetItemLength(page); ++i) {
        TSettingItem item;
        g_SchemeOptions->GetItem(page, i, item);
        const bool read = item.ValueCurrent != kNotReadMarker;
        items.append(QJsonObject{
            {"index", i},
            {"name", item.Name},
            {"get", item.GetInstruction},
            {"reported", read},
            {"value", read ? QJsonValue(item.ValueCurrent) : QJsonValue(QJsonValue::Null)},
            {"title", read ? QJsonValue(g_SchemeOptions->GetTitleFromValue(page, i, item.ValueCurrent))
                           : QJsonValue(QJsonValue::Null)}});
    }
    CliJson::Print(out, QJsonObject{{"queue", printer}, {"page", int(page)}, {"items", items}});
}

int RunValues(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("values"), kUsage, {CliOption::Page(), CliOption::Json()});
    if (const auto result = parsed.Parse(arguments, 1, 1, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    uint8_t page = PageCode::Base;
    if (!CliOption::PageValue(parsed, PageCode::Base, page)) {
        parsed.PrintUsage(err);
        return cliUsage;
    }
    const QString printer = parsed.Positional().first();
    if (!CliPrinter::LoadAndReadPage(printer, page, QStringLiteral("page %1").arg(int(page)), err))
        return cliFailed;
    if (parsed.IsSet(QStringLiteral("json")))
        PrintJson(printer, page, out);
    else
        PrintPage(page, out);
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("values"), kUsage,
     QStringLiteral("read the values of a page (default 100) from the printer over USB"),
     RunValues});

} // namespace
