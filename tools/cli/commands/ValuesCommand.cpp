// "values PRINTER [--page N]": one page read over USB, one line per item:
// index, GetInstruction, value ("-" when the printer did not report it)
// and the value's title, separated by tabs. Exit 1 when the read fails.

#include "base/AppState.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliCommand.h"

#include <QDir>
#include <QFileInfo>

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

// The work files of the printer, as start-up prepares them: the read
// statistics and a downloaded menu live there.
bool PrepareWorkFiles(const QString &printer, QTextStream &err)
{
    QString folder;
    if (!WorkFolder::Prepare(folder)) {
        err << "printer-settings-cli: cannot create the work folder\n";
        return false;
    }
    g_strPrinterName = printer;
    g_strPrinterFileBase = QDir(folder).filePath(WorkFolder::SafeFileName(printer));
    g_strPrinterIni = g_strPrinterFileBase + ".ini";
    return true;
}

// Scheme and menu of the printer, the menu downloaded when the scheme says
// the printer carries it and it is not in the work folder yet.
bool LoadScheme(QTextStream &err)
{
    if (!GetSchemeFileFromDriver(g_strPrinterName, g_strSchemeFile)) {
        err << "printer-settings-cli: the printer " << g_strPrinterName << " cannot be queried\n";
        return false;
    }
    g_SchemeOptions = std::make_unique<TSchemeOptions2>();
    try {
        g_SchemeOptions->LoadFromFile(g_strSchemeFile);
        const int version = g_SchemeOptions->GlobalInfos().MenuVersion;
        if (version != 0 && version != 1) {
            err << "printer-settings-cli: menu version " << version << " is not supported\n";
            return false;
        }
        g_strMenuFile = version == 0 ? g_strSchemeFile : g_strPrinterFileBase + ".DAT";
        if (!QFileInfo::exists(g_strMenuFile) && version == 1)
            g_SchemeOptions->GetPrinterMenuResources();
        if (!QFileInfo::exists(g_strMenuFile)) {
            err << "printer-settings-cli: no menu file " << g_strMenuFile << '\n';
            return false;
        }
        g_SchemeOptions->LoadPrinterMenu(g_strMenuFile);
    } catch (const TSchemeLoadError &error) {
        err << "printer-settings-cli: " << error.Message() << '\n';
        return false;
    }
    return true;
}

// The USB printer of the queue's port; -1 (with a message) when there is none.
int UsbPrinterOfQueue(QTextStream &err)
{
    QString port;
    bool onLine = false;
    if (!GetPrinterPort(g_strPrinterName, port, onLine) || !onLine || !IsUSBPortName(port)) {
        err << "printer-settings-cli: " << g_strPrinterName << " is not an on-line USB printer\n";
        return -1;
    }
    const int index = FindUSBPrinterIndexByPort(port);
    if (index < 0)
        err << "printer-settings-cli: no attached USB printer on " << port << '\n';
    return index;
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
    // Rule notices of the scheme go to the error output, not to a window.
    MessageBox::SetInterceptor([&err](const MessageBox::Request &request) {
        err << request.Caption << ": " << request.Text << '\n';
        return int(MessageBox::Ok);
    });
    if (!PrepareWorkFiles(printer, err) || !LoadScheme(err))
        return cliFailed;
    g_byPage = page;
    if (g_SchemeOptions->GetItemLength(page) == 0) {
        err << "printer-settings-cli: page " << int(page) << " has no items in this scheme\n";
        return cliFailed;
    }
    const int usbPrinter = UsbPrinterOfQueue(err);
    if (usbPrinter < 0)
        return cliFailed;
    if (!g_SchemeOptions->GetPrinterValues_ForPage(usbPrinter, page)) {
        err << "printer-settings-cli: the printer did not answer the page read\n";
        return cliFailed;
    }
    PrintPage(page, out);
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("values"), QStringLiteral("PRINTER [--page N]"),
     QStringLiteral("read the values of a page (default 100) from the printer over USB"),
     RunValues});

} // namespace
