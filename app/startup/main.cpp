// printer-settings: start-up and run modes.

#include "app/startup/ChooserMode.h"
#include "app/startup/ProductionServices.h"
#include "app/startup/RunModes.h"
#include "app/startup/Startup.h"
#include "base/AppState.h"
#include "base/GlobalString.h"
#include "driver/StandInDriver.h"
#include "platform/CupsSpooler.h"
#include "platform/ProcessExit.h"
#include "platform/widgets/MessageBoxDialog.h"
#include "ui/main/WorkerWaitGuard.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool HasDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// The silent modes run from scripts and services too: without a display
// they use Qt's offscreen platform instead of aborting. The interactive
// modes say clearly why they cannot start.
bool PreparePlatform(int argc, char **argv)
{
    if (HasDisplay())
        return true;
    const uint8_t mode = argc > 2 ? uint8_t(ArgumentToInt(QString::fromLocal8Bit(argv[2])) & 0xFF) : 100;
    if (argc > 1 && IsSilentRunMode(mode)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    std::fprintf(stderr, "printer-settings: no display (DISPLAY or WAYLAND_DISPLAY) to show "
                         "windows on; run modes 101 and 102 work without one.\n");
    return false;
}

// A silent run that made no window ends without Qt's teardown: its file is
// written and nothing is left on screen. Runs with windows end normally.
int EndRun(int status)
{
    if (IsSilentRunMode(g_byRunMode) && QApplication::topLevelWidgets().isEmpty())
        ExitWithoutTeardown(status);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (!PreparePlatform(argc, argv))
        return EXIT_FAILURE;
    QApplication app(argc, argv);
    MessageBoxDialog::Install();
    InitializeGlobalStrings();
    StandInDriver::Install();
    InstallWorkerWaitGuard();

    TStartup startup(ProductionStartupServices());
    // The silent modes end with status 0 only when they did their job.
    const auto status = [&startup] {
        return !IsSilentRunMode(g_byRunMode) || startup.JobDone() ? EXIT_SUCCESS : EXIT_FAILURE;
    };
    QStringList arguments = app.arguments().mid(1);
    const bool choose = arguments.isEmpty();   // a display is there (PreparePlatform)
    if (choose && !ChoosePrinter(arguments))
        return EXIT_SUCCESS;
    TCupsStartupAnswers startupAnswers;
    if (startup.RunCommonSteps(arguments) == TStartup::TOutcome::EndProcess)
        return EndRun(status());
    if (choose)
        StartOnBasePage();
    CreateRunModeWindows(startup);
    if (startup.QuitRequested())
        return EndRun(status());
    startupAnswers.End();
    const int loopStatus = app.exec();
    return loopStatus != EXIT_SUCCESS ? loopStatus : status();
}
