#include "tools/cli/CliPrinter.h"

#include "base/AppState.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "platform/MessageBox.h"
#include "platform/WorkFolder.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"

#include <QDir>
#include <QFileInfo>

namespace CliPrinter {

void BoxesToErrorOutput(QTextStream &err)
{
    MessageBox::SetInterceptor([&err](const MessageBox::Request &request) {
        err << request.Caption << ": " << request.Text << '\n';
        return int(MessageBox::Ok);
    });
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
    // Without its scheme nothing about the printer is known (encodings,
    // figures, items): nothing is sent.
    if (!QFileInfo(g_strSchemeFile).isFile()) {
        err << "printer-settings-cli: no settings file for " << g_strPrinterName << " ("
            << g_strSchemeFile << "): the printer driver folder was not found or does not know "
            << "this model; nothing was sent\n";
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

bool ReadPage(uint8_t page, QTextStream &err)
{
    const int usbPrinter = UsbPrinterOfQueue(err);
    if (usbPrinter < 0)
        return false;
    if (!g_SchemeOptions->GetPrinterValues_ForPage(usbPrinter, page)) {
        err << "printer-settings-cli: the printer did not answer the page read\n";
        return false;
    }
    return true;
}

bool FindItem(uint8_t page, TMatchField field, const QString &text, TSettingItem &item)
{
    const int32_t count = g_SchemeOptions->GetItemLength(page);
    for (int32_t i = 0; i < count; ++i) {
        g_SchemeOptions->GetItem(page, i, item);
        if ((field == TMatchField::Name ? item.Name : item.Icon) == text)
            return true;
    }
    return false;
}

bool LoadAndReadPage(const QString &printer, uint8_t page, const QString &pageName, QTextStream &err)
{
    // Rule notices of the scheme go to the error output, not to a window.
    BoxesToErrorOutput(err);
    if (!PrepareWorkFiles(printer, err) || !LoadScheme(err))
        return false;
    g_byPage = page;
    if (g_SchemeOptions->GetItemLength(page) == 0) {
        err << "printer-settings-cli: " << pageName << " has no items in this scheme\n";
        return false;
    }
    return ReadPage(page, err);
}

} // namespace CliPrinter
