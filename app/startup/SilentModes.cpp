// SPDX-License-Identifier: Apache-2.0
// Step 14 of start-up for the silent run modes: the values export (101)
// and the menu refresh (102). No window is shown; the about window, made
// when a box needs it, is the owner of the error boxes. Also how boxes are shown
// when the silent modes run without a display (on a plain QCoreApplication,
// or on Qt's offscreen platform): on standard error.

#include "app/startup/SilentModes.h"

#include "app/startup/RunModes.h"
#include "app/startup/Startup.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"
#include "platform/widgets/WidgetsAvailable.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/AboutBox.h"
#include "ui/main/Waiting.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

void ReportMessageBoxesWithoutDisplay()
{
    if (WidgetsAvailable() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        return;
    MessageBox::SetInterceptor([](const MessageBox::Request &request) {
        QString text = request.Text;
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        std::fprintf(stderr, "printer-settings: %s: %s\n", qUtf8Printable(request.Caption),
                     qUtf8Printable(text));
        std::fflush(stderr);
        for (const MessageBox::Button answer : {MessageBox::Cancel, MessageBox::No, MessageBox::Abort,
                                                MessageBox::Ok, MessageBox::Ignore,
                                                MessageBox::Retry, MessageBox::Yes}) {
            if (request.Buttons & answer)
                return int(answer);
        }
        return int(MessageBox::Ok);
    });
}

// The silent modes create no widget unless a box needs its owner (the
// about window, made by AboutWindow() on first use): a widget loads the
// font set-up, and Qt's font database, once made, reads the whole font
// configuration again when the application ends, some 30 ms.
// The export lives in the work folder, which the session may clear at
// logout: the path written goes to standard output for the caller to take.
void RunExportMode(TStartup &startup)
{
    if (g_SchemeOptions && g_SchemeOptions->CreatePrinterValuesIni_ForPage(PageCode::BaseExport)) {
        startup.SetJobDone(true);
        std::printf("%s\n", qUtf8Printable(g_strPrinterFileBase));
        std::fflush(stdout);
    }
    startup.RequestTermination();
}

void RunMenuRefreshMode(TStartup &startup)
{
    const int version = g_SchemeOptions ? g_SchemeOptions->GlobalInfos().MenuVersion : 0;
    if (version == 0)
        PS_TRACE("出現嚴重錯誤，2版菜單不需要從打印機讀取！");
    startup.RequestTermination();
    if (!g_bMenuDownloaded && version == 1) {
        InstallMenuDownloadWaiting();
        try {
            g_SchemeOptions->GetPrinterMenuResources();
        } catch (const TSchemeLoadError &error) {
            MessageBox::Show(g_GlobalString.ErrorTitle, error.Message(), MessageBox::Icon::Error,
                             MessageBox::Ok, AboutWindow());
            return;
        }
    }
    // The download deletes the old menu file first: a file now is a saved
    // menu. A scheme of menu version 0 has nothing to refresh.
    const bool saved = QFileInfo::exists(g_strMenuFile);
    startup.SetJobDone(saved && version == 1);
    if (!saved)
        startup.ShowReadPrinterFailRetry();
}
