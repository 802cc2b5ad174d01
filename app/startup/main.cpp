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
#include "platform/widgets/WidgetsAvailable.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/WorkerWaitGuard.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

enum class TPlatform
{
    Windows,    // a QApplication on the display
    Headless,   // a silent run where nobody can see a window
    None,       // an interactive mode without a display
};

// The silent modes run from scripts and services too. Where nobody can see
// a window (no display, or Qt's offscreen platform) their boxes go to
// standard error, so they run on a plain QCoreApplication: no platform
// plugin, style or fonts are loaded. The interactive modes need a display
// and say clearly when there is none.
TPlatform ChoosePlatform(int argc, char **argv)
{
    const uint8_t mode = argc > 2 ? uint8_t(ArgumentToInt(QString::fromLocal8Bit(argv[2])) & 0xFF) : 100;
    const bool silent = argc > 1 && IsSilentRunMode(mode);
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool display = !platform.isEmpty() || qEnvironmentVariableIsSet("DISPLAY")
                         || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (silent && (!display || platform.startsWith("offscreen")))
        return TPlatform::Headless;
    if (display)
        return TPlatform::Windows;
    std::fprintf(stderr, "printer-settings: no display (DISPLAY or WAYLAND_DISPLAY) to show "
                         "windows on; run modes 101 and 102 work without one.\n");
    return TPlatform::None;
}

// A silent run that made no window ends without Qt's teardown: its file is
// written and nothing is left on screen. Runs with windows end normally.
int EndRun(int status)
{
    if (IsSilentRunMode(g_byRunMode)
        && (!WidgetsAvailable() || QApplication::topLevelWidgets().isEmpty()))
        ExitWithoutTeardown(status);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    const TPlatform platform = ChoosePlatform(argc, argv);
    if (platform == TPlatform::None)
        return EXIT_FAILURE;
    const std::unique_ptr<QCoreApplication> app =
        platform == TPlatform::Headless ? std::make_unique<QCoreApplication>(argc, argv)
                                        : std::make_unique<QApplication>(argc, argv);
    MessageBoxDialog::Install();
    InitializeGlobalStrings();
    DesktopLook::InstallApplicationLook();   // does nothing without a display
    StandInDriver::Install();
    InstallWorkerWaitGuard();

    TStartup startup(ProductionStartupServices());
    // The silent modes end with status 0 only when they did their job.
    const auto status = [&startup] {
        return !IsSilentRunMode(g_byRunMode) || startup.JobDone() ? EXIT_SUCCESS : EXIT_FAILURE;
    };
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool choose = arguments.isEmpty();   // a display is there (ChoosePlatform)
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
    const int loopStatus = QCoreApplication::exec();
    return loopStatus != EXIT_SUCCESS ? loopStatus : status();
}
