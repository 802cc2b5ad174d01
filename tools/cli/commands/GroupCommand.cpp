// "group PRINTER SUBGROUP": the items of a sub-group as the group dialog
// shows them. The sub-group page is read from the USB printer; one line per
// item: index, item title, current value ("-" when the printer did not
// report it) and the title the dialog preselects ("-" when no list entry
// matches), separated by tabs. Exit 1 when the read fails.

#include "base/AppState.h"
#include "functions/GroupItemCommand.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliPrinter.h"

namespace {

bool ParseArguments(const QStringList &arguments, QString &printer, int &subGroup)
{
    if (arguments.size() != 2 || arguments.first().startsWith(QLatin1String("--")))
        return false;
    bool ok = false;
    subGroup = arguments.at(1).toInt(&ok, 10);
    printer = arguments.first();
    return ok;
}

void PrintGroup(uint8_t page, QTextStream &out)
{
    const int count = qMin(int(g_SchemeOptions->GetItemLength(page)), GroupItems::kMaxGroupItems);
    for (int i = 0; i < count; ++i) {
        TSettingItem item;
        g_SchemeOptions->GetItem(page, i, item);
        const bool read = item.ValueCurrent != kNotReadMarker;
        const int position = read ? GroupItems::PreselectedPosition(item, item.ValueCurrent) : -1;
        out << i << '\t' << item.Title << '\t'
            << (read ? QString::number(item.ValueCurrent) : QStringLiteral("-")) << '\t'
            << (position >= 0 ? item.RuleValues.TitleAt(position) : QStringLiteral("-"))
            << '\n';
    }
}

int RunGroup(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString printer;
    int subGroup = 0;
    if (!ParseArguments(arguments, printer, subGroup)) {
        err << "usage: printer-settings-cli group PRINTER SUBGROUP\n";
        return cliUsage;
    }
    uint8_t page = 0;
    if (!GroupItems::SubGroupPage(subGroup, page)) {
        err << "printer-settings-cli: " << GroupItems::SubGroupOutOfIndexText(subGroup) << '\n';
        return cliUsage;
    }
    if (!CliPrinter::LoadAndReadPage(printer, page, QStringLiteral("sub-group %1").arg(subGroup), err))
        return cliFailed;
    PrintGroup(page, out);
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("group"), QStringLiteral("PRINTER SUBGROUP"),
     QStringLiteral("read a sub-group's items from the printer over USB, with the values the group dialog preselects"),
     RunGroup});

} // namespace
