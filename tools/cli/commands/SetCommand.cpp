// "set QUEUE INDEX VALUE|TITLE [--page N]": the item setting dialog's write
// (enter, set and save frames in one write through the driver data
// channel) and its read-back. Exit 0 only when the read-back shows the
// value, or the scheme sets AffirmReadDisable (said on stderr).

#include "base/AppState.h"
#include "scheme/ItemSetting.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliItem.h"
#include "tools/cli/CliQueue.h"

namespace {

int Report(const ItemSetting::TSetResult &result, const TCliItem &target, int32_t value,
           QTextStream &out, QTextStream &err)
{
    using ItemSetting::TSet;
    switch (result.Outcome) {
    case TSet::Confirmed:
        out << CliItem::Describe(target, result.ReadBack) << '\n';
        return cliOk;
    case TSet::Unconfirmed:
        out << CliItem::Describe(target, value) << '\n';
        err << "printer-settings-cli: sent, not confirmed: the scheme sets AffirmReadDisable\n";
        return cliOk;
    case TSet::Differs:
        err << "printer-settings-cli: sent, but the printer reports "
            << CliItem::Describe(target, result.ReadBack) << '\n';
        break;
    case TSet::ReadBackFailed:
        err << "printer-settings-cli: sent, but the read-back did not report the item\n";
        break;
    case TSet::SendFailed:
        err << "printer-settings-cli: the printer did not take the setting\n";
        break;
    case TSet::FrameInvalid:
        err << "printer-settings-cli: the scheme's set frame of this item is not valid\n";
        break;
    }
    return cliFailed;
}

int RunSet(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliItem target;
    QStringList rest;
    if (!CliItem::Parse(arguments, target, rest) || rest.size() != 1) {
        err << "usage: printer-settings-cli set QUEUE INDEX VALUE|TITLE [--page N]\n";
        return cliUsage;
    }
    if (const int status = CliItem::Resolve(target, err); status != cliOk)
        return status;
    int32_t value = 0;
    if (!CliItem::ValueFromWord(target, rest.first(), value)) {
        err << "printer-settings-cli: \"" << rest.first() << "\" is neither a value nor a title of "
            << target.Item.Name << " (see: printer-settings-cli scheme)\n";
        return cliUsage;
    }
    if (!CliQueue::OnLine(err))
        return cliFailed;
    const ItemSetting::TSetResult result =
        ItemSetting::SetValue(g_SchemeOptions->GlobalInfos(), target.Queue, target.Item, value);
    return Report(result, target, value, out, err);
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("set"), QStringLiteral("QUEUE INDEX VALUE|TITLE [--page N]"),
     QStringLiteral("write one item's value and confirm it by reading it back"), RunSet});

} // namespace
