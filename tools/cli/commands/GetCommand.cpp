// "get QUEUE INDEX [--page N]": the item's value as the item setting dialog
// reads it (single-item read through the driver data channel), printed as
// "value=V title=T". Exit 1 when the printer does not report it.

#include "base/AppState.h"
#include "scheme/ItemSetting.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliItem.h"
#include "tools/cli/CliQueue.h"

namespace {

int RunGet(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliItem target;
    QStringList rest;
    if (!CliItem::Parse(arguments, target, rest) || !rest.isEmpty()) {
        err << "usage: printer-settings-cli get QUEUE INDEX [--page N]\n";
        return cliUsage;
    }
    if (const int status = CliItem::Resolve(target, err); status != cliOk)
        return status;
    if (!CliQueue::OnLine(err))
        return cliFailed;
    int32_t value = 0;
    switch (ItemSetting::ReadValue(g_SchemeOptions->GlobalInfos(), target.Queue, target.Item, value)) {
    case ItemSetting::TRead::Value:
        out << CliItem::Describe(target, value) << '\n';
        return cliOk;
    case ItemSetting::TRead::NotReported:
        err << "printer-settings-cli: the printer did not report item " << target.Index << " ("
            << target.Item.Name << ")\n";
        return cliFailed;
    case ItemSetting::TRead::ChannelFailed:
        break;
    }
    err << "printer-settings-cli: the printer did not answer\n";
    return cliFailed;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("get"), QStringLiteral("QUEUE INDEX [--page N]"),
     QStringLiteral("read one item's value (default page 100) as the item dialog does"), RunGet});

} // namespace
