// SPDX-License-Identifier: Apache-2.0
#include "app/startup/Startup.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "base/ProgramTexts.h"
#include "comm/ReadStatistics.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/PrinterLock.h"
#include "platform/Spooler.h"
#include "platform/Trace.h"
#include "platform/WorkFolder.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Runs start-up as far as the choice of the run mode. RunCommonSteps calls helpers that pass their
// results on through the g_ globals: queue name, work file base, scheme, menu file. A helper that
// returns false ends the sequence with EndProcess. The quit request is separate from that outcome,
// and both have to be looked at. ArgumentToInt ignores blanks around the number and gives 0 for
// text or for a value too large for int.
int ArgumentToInt(const QString &argument)
{
    bool ok = false;
    const int value = argument.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

TStartup::TStartup(TServices services) : m_Services(std::move(services)) {}

// Called only while a box is being shown, so a service that creates the window on demand does so
// only then. Without the service the box has no owner.
QWidget *TStartup::AboutWindow() const
{
    return m_Services.AboutWindow ? m_Services.AboutWindow() : nullptr;
}

TStartup::TOutcome TStartup::RunCommonSteps(const QStringList &arguments)
{
    // Tested before the globals are reset and the work files prepared, so a second start ends
    // without touching either.
    if (m_Services.OtherMainViewRunning && m_Services.OtherMainViewRunning()) {
        PS_TRACE("（%d）程序已运行，byby！", int(arguments.size()));
        return TOutcome::EndProcess;
    }
    QCoreApplication::setApplicationName(QStringLiteral("Printer Settings"));
    SetPrinterLockOrigin(TLockOrigin::Window);
    PS_TRACE("程序啓動，命令行：%s", qUtf8Printable(arguments.join(' ')));
    PS_TRACE("程序檢測到系統默認語言ID：0x%x", Locale::SystemLanguageId());

    // Has to precede ParseArguments, which sets mode and index only when they were given and
    // otherwise leaves the reset values.
    ResetAppState();
    bool endProcess = false;
    if (arguments.isEmpty()) {
        PS_TRACE("以無參數的方式運行程序。");
    } else {
        ParseArguments(arguments);
        // The order matters: ChooseMenuFile needs the file base from PrepareWorkFiles and the menu
        // version from LoadScheme.
        if (!PrepareWorkFiles() || !LoadScheme() || !ChooseMenuFile())
            return TOutcome::EndProcess;
        // A menu file that is already there is used as it is; only a missing one starts the
        // download.
        if (!QFileInfo::exists(g_strMenuFile) && m_Services.DownloadMenu) {
            try {
                // The returned bool is not used: whether the file exists afterwards decides.
                m_Services.DownloadMenu();
            } catch (const TSchemeLoadError &error) {
                MessageBox::Show(g_GlobalString.ErrorTitle, error.Message(),
                                 MessageBox::Icon::Error, MessageBox::Ok, AboutWindow());
                return TOutcome::EndProcess;
            }
            // Keeps RunMenuRefreshMode from downloading a second time in the same run.
            g_bMenuDownloaded = true;
        }
        if (!QFileInfo::exists(g_strMenuFile)) {
            if (m_Services.CreateWindowsBeforeMenuError)
                m_Services.CreateWindowsBeforeMenuError();
            ShowReadPrinterFailRetry();
            RequestTermination();
            return TOutcome::EndProcess;
        }
        if (!LoadMenuAndStatistics())
            return TOutcome::EndProcess;
    }
    OpenPrinterAndCheckJobs(endProcess);
    return endProcess ? TOutcome::EndProcess : TOutcome::RunMode;
}

void TStartup::ParseArguments(const QStringList &arguments)
{
    g_strPrinterName = arguments.value(0);
    // Only the low 8 bits count: 256 becomes 0 and 357 becomes 101.
    if (arguments.size() > 1)
        g_byPage = uint8_t(ArgumentToInt(arguments.at(1)) & 0xFF);
    if (arguments.size() > 2)
        g_iItemIndex = ArgumentToInt(arguments.at(2));
    // A fourth argument is converted like the third and then not used.
    g_byRunMode = g_byPage;
}

bool TStartup::PrepareWorkFiles()
{
    QString workFolder;
    if (!WorkFolder::Prepare(workFolder)) {
        // The private base is missing, not ours or open to others: refuse
        // rather than keep printer files where someone else can reach them.
        QString base;
        // Called only to get the path for the message.
        WorkFolder::PrivateBase(base);
        MessageBox::Show(g_GlobalString.ErrorTitle,
                         QStringLiteral("The private work folder %1 cannot be used.").arg(base),
                         MessageBox::Icon::Error, MessageBox::Ok, AboutWindow());
        return false;
    }
    // The base has no extension; the .ini and .DAT names are made by appending to it.
    g_strPrinterFileBase = QDir(workFolder).filePath(WorkFolder::SafeFileName(g_strPrinterName));
    g_strPrinterIni = g_strPrinterFileBase + ".ini";
    return true;
}

// The scheme is loaded before AcceptSchemeModel because the comparison reads the loaded scheme's
// data. When the service names another file, that one is loaded into a new object, so nothing of
// the first scheme remains, and it is not compared again.
bool TStartup::LoadScheme()
{
    g_SchemeOptions = std::make_unique<TSchemeOptions2>();
    if (!FindSchemeFile() || !LoadSchemeFile())
        return false;
    if (!m_Services.AcceptSchemeModel || g_strSchemeFile.isEmpty())
        return true;
    QString schemeFile = g_strSchemeFile;
    if (!m_Services.AcceptSchemeModel(g_strPrinterName, schemeFile))
        return false;
    if (schemeFile == g_strSchemeFile)
        return true;
    g_strSchemeFile = schemeFile;
    g_SchemeOptions = std::make_unique<TSchemeOptions2>();
    return LoadSchemeFile();
}

// False only when ResolveScheme gives a reason. An unknown queue (no reason) returns true and
// leaves g_strSchemeFile as it was, so LoadSchemeFile decides what happens.
bool TStartup::FindSchemeFile()
{
    QString schemeFile;
    if (m_Services.ResolveScheme) {
        QString why;
        if (m_Services.ResolveScheme(g_strPrinterName, schemeFile, why)) {
            g_strSchemeFile = schemeFile;
        } else if (!why.isEmpty()) {
            MessageBox::Show(g_GlobalString.ErrorTitle, why, MessageBox::Icon::Error,
                             MessageBox::Ok, AboutWindow());
            return false;
        }
        return true;
    }
    if (m_Services.SchemeFileFromDriver && m_Services.SchemeFileFromDriver(g_strPrinterName, schemeFile))
        g_strSchemeFile = schemeFile;
    return true;
}

bool TStartup::LoadSchemeFile()
{
    try {
        g_SchemeOptions->LoadFromFile(g_strSchemeFile);
    } catch (const TSchemeLoadError &error) {
        MessageBox::Show(g_GlobalString.ErrorTitle, error.Message(), MessageBox::Icon::Error,
                         MessageBox::Ok, AboutWindow());
        return false;
    }
    return true;
}

bool TStartup::ChooseMenuFile()
{
    const int version = g_SchemeOptions->GlobalInfos().MenuVersion;
    // Version 0 has its menu in the scheme file itself, version 1 in a .DAT file of its own in the
    // work folder; any other number, such as 2, ends start-up.
    if (version == 0) {
        g_strMenuFile = g_strSchemeFile;
        return true;
    }
    if (version == 1) {
        g_strMenuFile = g_strPrinterFileBase + ".DAT";
        return true;
    }
    MessageBox::Show(g_GlobalString.ErrorTitle,
                     ProgramText(TProgramText::MenuVersionUnknown).arg(version),
                     MessageBox::Icon::Error, MessageBox::Ok, AboutWindow());
    return false;
}

bool TStartup::LoadMenuAndStatistics()
{
    try {
        g_SchemeOptions->LoadPrinterMenu(g_strMenuFile);
    } catch (const TSchemeLoadError &error) {
        MessageBox::Show(g_GlobalString.ErrorTitle, error.Message(), MessageBox::Icon::Error,
                         MessageBox::Ok, AboutWindow());
        return false;
    }
    ReadStatistics::Load();
    return true;
}

// A queue that does not exist only requests the quit: endProcess stays false, so the outcome is
// still RunMode. Active jobs set both, and one job is enough.
void TStartup::OpenPrinterAndCheckJobs(bool &endProcess)
{
    if (!Spooler().PrinterExists(g_strPrinterName)) {
        PS_TRACE("打开打印机失败 %s", qUtf8Printable(g_strPrinterName));
        RequestTermination();
        return;
    }
    if (Spooler().ActiveJobCount(g_strPrinterName, 10) >= 1) {
        MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.mPrintQueue,
                         MessageBox::Icon::Error, MessageBox::Ok, AboutWindow());
        RequestTermination();
        endProcess = true;
    }
}

void TStartup::ShowReadPrinterFailRetry()
{
    MessageBox::Show(g_GlobalString.ErrorTitle, g_GlobalString.ReadPrinterFailRetry,
                     MessageBox::Icon::Error, MessageBox::Ok, AboutWindow());
}
