// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/CliPrinter.h"

#include "base/AppState.h"
#include "comm/PortFault.h"
#include "comm/PortNames.h"
#include "comm/PrinterDiscovery.h"
#include "functions/PrinterModel.h"
#include "platform/MessageBox.h"
#include "platform/Spooler.h"
#include "platform/WorkFolder.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"

#include <QDir>
#include <QFileInfo>

namespace CliPrinter {

// Gets a printer ready for a command: finds its queue, chooses and loads scheme and menu, and
// reads a page of values over USB. LoadAndReadPage shows the order: message boxes redirected, work
// files prepared, scheme loaded, page read, with the first failure ending the run. The steps share
// globals: PrepareWorkFiles sets the printer name and file base that LoadScheme needs, and
// LoadScheme sets the g_SchemeOptions that ReadPage and FindItem use.
void BoxesToErrorOutput(QTextStream &err)
{
    // The handler keeps a reference to err, so that stream has to live as long as the interceptor
    // is installed. Each box is answered with Ok at once, without waiting for a user.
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
    // Set only once the folder exists, so a failure leaves the globals of an earlier printer in
    // place.
    g_strPrinterName = printer;
    g_strPrinterFileBase = QDir(folder).filePath(WorkFolder::SafeFileName(printer));
    g_strPrinterIni = g_strPrinterFileBase + ".ini";
    return true;
}

QString QueueMissingText(const QString &printer)
{
    // Without a server the queue lookup fails too, so this is asked first to keep an unreachable
    // server from being reported as a missing queue.
    if (!Spooler().Reachable())
        return QStringLiteral("the CUPS server cannot be reached");
    return QStringLiteral("there is no queue \"%1\"").arg(printer);
}

namespace {

bool FindQueue(const QString &printer, QString &schemeFile, QTextStream &err)
{
    if (GetSchemeFileFromDriver(printer, schemeFile))
        return true;
    err << "printer-settings-cli: " << QueueMissingText(printer) << '\n';
    return false;
}

// The models whose schemes are in the driver folder.
QStringList KnownModels(const QString &folder)
{
    const QString suffix = QStringLiteral("_Settings.Dat");
    QStringList models;
    // Chopping the suffix leaves the model: "ABC_Settings.Dat" gives "ABC". The list is sorted by
    // name.
    for (const QString &file : QDir(folder).entryList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Name))
        models << file.chopped(suffix.size());
    return models;
}

bool SchemeExists(const QString &printer, const QString &schemeFile, QTextStream &err)
{
    if (QFileInfo(schemeFile).isFile())
        return true;
    TPrinterInfo info;
    // The result is not tested because info serves only the message below.
    Spooler().GetPrinterInfo(printer, info);
    const QString folder = QFileInfo(schemeFile).absolutePath();
    const QStringList models = KnownModels(folder);
    err << "printer-settings-cli: no settings file for " << printer << ": no scheme for model \""
        << info.DriverName << "\" in " << folder
        << "/ (known models: " << (models.isEmpty() ? QStringLiteral("none") : models.join(QStringLiteral(", ")))
        << "); nothing was sent\n";
    return false;
}

} // namespace

bool FindSchemeFile(const QString &printer, QString &schemeFile, QTextStream &err)
{
    // The order matters: SchemeExists checks the path that FindQueue has just filled in.
    return FindQueue(printer, schemeFile, err) && SchemeExists(printer, schemeFile, err);
}

bool ChooseScheme(QTextStream &err)
{
    QString driverScheme;
    // Done first although its scheme is only the fallback: a missing queue ends here, before the
    // printer is identified.
    if (!FindQueue(g_strPrinterName, driverScheme, err))
        return false;
    QString why;
    const TPrinterIdentity id = PrinterModel::Identify(g_strPrinterName);
    // On success g_strSchemeFile already holds the choice, and the driver's scheme is not used. A
    // note about a foreign driver is printed but does not stop the run.
    if (PrinterModel::ResolveSchemeFile(id, g_strSchemeFile, why)) {
        const QString note = PrinterModel::ForeignDriverNote(id);
        if (!note.isEmpty())
            err << "printer-settings-cli: note: " << note << '\n';
        return true;
    }
    // No scheme could be resolved from the printer's identity, so the driver's scheme is taken,
    // provided its file exists.
    g_strSchemeFile = driverScheme;
    return SchemeExists(g_strPrinterName, driverScheme, err);
}

bool SchemeFitsPrinter(QTextStream &err)
{
    // Compares the printer with the scheme in memory, so LoadFromFile has to come before this.
    const TModelCheck check =
        PrinterModel::Check(PrinterModel::Identify(g_strPrinterName), g_SchemeOptions->GlobalInfos());
    if (check.Matches())
        return true;
    err << "printer-settings-cli: " << PrinterModel::MismatchText(g_strPrinterName, check) << '\n';
    if (!check.OwnSchemeFile.isEmpty())
        err << "printer-settings-cli: give the queue the make and model of the " << check.PrinterModel
            << " (lpinfo -m lists its PPD)\n";
    return false;
}

// Scheme and menu of the printer, the menu downloaded when the scheme says
// the printer carries it and it is not in the work folder yet. Without its
// scheme nothing about the printer is known: nothing is sent.
bool LoadScheme(QTextStream &err)
{
    if (!ChooseScheme(err))
        return false;
    // Replaces any scheme loaded before. On a later failure the new object stays, possibly half
    // loaded, so g_SchemeOptions is usable only when LoadScheme returned true.
    g_SchemeOptions = std::make_unique<TSchemeOptions2>();
    try {
        g_SchemeOptions->LoadFromFile(g_strSchemeFile);
        // Checked before the menu part, so that a scheme of the wrong model ends the run before
        // GetPrinterMenuResources is called.
        if (!SchemeFitsPrinter(err))
            return false;
        const int version = g_SchemeOptions->GlobalInfos().MenuVersion;
        if (version != 0 && version != 1) {
            err << "printer-settings-cli: menu version " << version << " is not supported\n";
            return false;
        }
        // With version 0 the scheme file is its own menu file; with version 1 the menu is a
        // separate .DAT file in the work folder, named after the printer.
        g_strMenuFile = version == 0 ? g_strSchemeFile : g_strPrinterFileBase + ".DAT";
        if (!QFileInfo::exists(g_strMenuFile) && version == 1)
            g_SchemeOptions->GetPrinterMenuResources();
        // Looks again because the download's outcome is not checked directly: a file still absent
        // means there is no menu to load.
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
    // onLine and port are filled in by GetPrinterPort, so that call has to stand first in the
    // condition.
    if (!GetPrinterPort(g_strPrinterName, port, onLine) || !onLine || !IsUSBPortName(port)) {
        err << "printer-settings-cli: " << g_strPrinterName << " is not an on-line USB printer\n";
        return -1;
    }
    const int index = FindUSBPrinterIndexByPort(port);
    // 0 is a valid index, so callers have to test for a negative result and not for zero.
    if (index < 0)
        err << "printer-settings-cli: the printer does not answer on its port " << port
            << " (not attached, switched off or stalled)\n";
    return index;
}

bool ReadPage(uint8_t page, QTextStream &err)
{
    // The index is looked up anew for each read, so a printer unplugged since the last one is
    // noticed here.
    const int usbPrinter = UsbPrinterOfQueue(err);
    if (usbPrinter < 0)
        return false;
    if (!g_SchemeOptions->GetPrinterValues_ForPage(usbPrinter, page)) {
        err << "printer-settings-cli: "
            << PortFaultTextOr(QStringLiteral("the printer did not answer the read of page %1").arg(page))
            << '\n';
        return false;
    }
    return true;
}

bool FindItem(uint8_t page, TMatchField field, const QString &text, TSettingItem &item)
{
    const int32_t count = g_SchemeOptions->GetItemLength(page);
    for (int32_t i = 0; i < count; ++i) {
        // item doubles as the loop's work space: when nothing matches, it holds the last item of
        // the page and not what the caller passed in.
        g_SchemeOptions->GetItem(page, i, item);
        // The comparison is exact, including case, and covers the icon for any field other than
        // Name.
        if ((field == TMatchField::Name ? item.Name : item.Icon) == text)
            return true;
    }
    return false;
}

bool LoadAndReadPage(const QString &printer, uint8_t page, const QString &pageName, QTextStream &err)
{
    // Rule notices of the scheme go to the error output, not to a window.
    BoxesToErrorOutput(err);
    // PrepareWorkFiles comes first because LoadScheme reads the printer name and the menu path
    // from the globals it sets.
    if (!PrepareWorkFiles(printer, err) || !LoadScheme(err))
        return false;
    g_byPage = page;
    // An empty page is refused before the port is looked up, so no read is sent for it.
    if (g_SchemeOptions->GetItemLength(page) == 0) {
        err << "printer-settings-cli: " << pageName << " has no items in this scheme\n";
        return false;
    }
    return ReadPage(page, err);
}

} // namespace CliPrinter
