// "values PRINTER [--page N]": one page read over USB, one line per item:
// index, GetInstruction, value ("-" when the printer did not report it)
// and the value's title, separated by tabs. Exit 1 when the read fails.

#include "base/AppState.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliPrinter.h"

namespace {

bool ParseArguments(const QStringList &arguments, QString &printer, uint8_t &page)
{
    page = PageCode::Base;
    QStringList rest = arguments;
    const qsizetype option = rest.indexOf(QStringLiteral("--page"));
    if (option >= 0) {
        bool ok = false;
        const int value = rest.value(option + 1).toInt(&ok, 10);
        if (!ok || value < 0 || value > 255)
            return false;
        page = uint8_t(value);
        rest.remove(option, 2);
    }
    if (rest.size() != 1 || rest.first().startsWith(QLatin1String("--")))
        return false;
    printer = rest.first();
    return true;
}

void PrintPage(uint8_t page, QTextStream &out)
{
    const int32_t count = g_SchemeOptions->GetItemLength(page);
    for (int32_t i = 0; i < count; ++i) {
        TSettingItem item;
        g_SchemeOptions->GetItem(page, i, item);
        const bool read = item.ValueCurrent != kNotReadMarker;
        out << i << '\t' << item.GetInstruction << '\t'
            << (read ? QString::number(item.ValueCurrent) : QStringLiteral("-")) << '\t'
            << (read ? g_SchemeOptions->GetTitleFromValue(page, i, item.ValueCurrent) : QString())
            << '\n';
    }
}

int RunValues(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString printer;
    uint8_t page = PageCode::Base;
    if (!ParseArguments(arguments, printer, page)) {
        err << "usage: printer-settings-cli values PRINTER [--page N]\n";
        return cliUsage;
    }
    if (!CliPrinter::LoadAndReadPage(printer, page, QStringLiteral("page %1").arg(int(page)), err))
        return cliFailed;
    PrintPage(page, out);
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("values"), QStringLiteral("PRINTER [--page N]"),
     QStringLiteral("read the values of a page (default 100) from the printer over USB"),
     RunValues});

} // namespace
