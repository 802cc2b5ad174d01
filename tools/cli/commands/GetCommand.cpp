// SPDX-License-Identifier: Apache-2.0
// "get QUEUE INDEX|NAME [--page N] [--json]": the item's value as the item
// setting dialog reads it (single-item read through the driver data
// channel), printed as "value=V title=T". The item is an index on the page
// (default 100) or the name backups use. Exit 1 when the printer does not
// report it.

#include "base/AppState.h"
#include "comm/PortFault.h"
#include "scheme/ItemSetting.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliItem.h"
#include "tools/cli/CliJson.h"
#include "tools/cli/CliQueue.h"

namespace {

const QString kUsage = QStringLiteral("QUEUE INDEX|NAME [--page N] [--json]");

// The plain form leaves the wording to CliItem; the JSON form adds the queue, page and read
// instruction, so a script can tell which item the value belongs to.
void Print(const QString &queue, const TCliItem &target, int32_t value, bool json, QTextStream &out)
{
    if (!json) {
        out << CliItem::Describe(target, value) << '\n';
        return;
    }
    CliJson::Print(out, QJsonObject{{"queue", queue},
                                    {"page", int(target.Page)},
                                    {"index", target.Index},
                                    {"name", target.Item.Name},
                                    {"get", target.Item.GetInstruction},
                                    {"value", value},
                                    {"title", CliItem::Title(target, value)}});
}

int RunGet(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("get"), kUsage, {CliOption::Page(), CliOption::Json()});
    if (const auto result = parsed.Parse(arguments, 2, 2, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    // Base is both the starting value and the default handed to PageValue, so leaving out --page
    // gives page 100; a value it rejects ends as a usage error before the queue is opened.
    uint8_t page = PageCode::Base;
    if (!CliOption::PageValue(parsed, PageCode::Base, page)) {
        parsed.PrintUsage(err);
        return cliUsage;
    }
    const QString queue = parsed.Positional().at(0);
    CliQueue::ReportBoxesTo(err);
    if (!CliQueue::Open(queue, err))
        return cliFailed;
    TCliItem target;
    // Whether --page was given is passed separately, because page holds 100 both by default and
    // when the user typed 100. A failing status is returned unchanged, so Resolve decides the exit
    // code.
    if (const int status = CliItem::Resolve(parsed.Positional().at(1), page,
                                            parsed.IsSet(QStringLiteral("page")), target, err);
        status != cliOk)
        return status;
    // Asked only after the item is resolved, so an unknown index or name is reported even when the
    // printer is off-line.
    if (!CliQueue::OnLine(err))
        return cliFailed;
    int32_t value = 0;
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added result that is not handled here.
    switch (ItemSetting::ReadValue(g_SchemeOptions->GlobalInfos(), queue, target.Item, value)) {
    case ItemSetting::TRead::Value:
        Print(queue, target, value, parsed.IsSet(QStringLiteral("json")), out);
        return cliOk;
    // Kept apart from a failed channel: the exchange worked but brought no value for this item.
    // The exit code is the same, so only the message tells the two apart.
    case ItemSetting::TRead::NotReported:
        err << "printer-settings-cli: the printer did not report item " << target.Index << " ("
            << target.Item.Name << ")\n";
        return cliFailed;
    case ItemSetting::TRead::ChannelFailed:
        break;
    }
    // Reached when the channel failed. The text given here is the fallback for when no more exact
    // port fault is known.
    err << "printer-settings-cli: " << PortFaultTextOr(QStringLiteral("the printer did not answer")) << '\n';
    return cliFailed;
}

// Runs during static initialisation, before main, which is how the command becomes known without a
// central list naming RunGet. Nothing reads the bool, hence maybe_unused. kUsage is defined higher
// up in the same file and is therefore already constructed.
[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("get"), kUsage,
     QStringLiteral("read one item's value (by index, default page 100, or by name) as the item dialog does"),
     RunGet});

} // namespace
