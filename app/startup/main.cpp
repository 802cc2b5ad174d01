// SPDX-License-Identifier: Apache-2.0
// printer-settings: start-up and run modes.

#include "app/startup/ChooserMode.h"
#include "app/startup/CommandLine.h"
#include "app/startup/ProductionServices.h"
#include "app/startup/RunModes.h"
#include "app/startup/Startup.h"
#include "app/startup/VersionReport.h"
#include "base/AppState.h"
#include "base/GlobalString.h"
#include "driver/StandInDriver.h"
#include "platform/CupsSpooler.h"
#include "platform/DisplayProbe.h"
#include "platform/MessageBox.h"
#include "platform/ProcessExit.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/InstanceChannel.h"
#include "platform/widgets/MessageBoxDialog.h"
#include "platform/widgets/WidgetsAvailable.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/EndOnSignal.h"
#include "ui/main/PaintingWait.h"
#include "ui/main/ProgramFiles.h"
#include "ui/main/WorkerWaitGuard.h"

#include "ps_version.h"

#include <QApplication>
#include <QGuiApplication>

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

constexpr int kUsageError = 2;

QStringList RawArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The silent modes run from scripts and services too. Where nobody can see
// a window (no display, one that does not answer, or Qt's offscreen
// platform) their boxes go to standard error, so they run on a plain
// QCoreApplication: no platform plugin, style or fonts are loaded. The
// interactive modes need a display and say clearly when there is none.
TPlatform ChoosePlatform(bool silent, DisplayProbe::TDisplay display)
{
    if (silent && (display != DisplayProbe::TDisplay::Reachable
                   || qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")))
        return TPlatform::Headless;
    return display == DisplayProbe::TDisplay::Reachable ? TPlatform::Windows : TPlatform::None;
}

void SayThereIsNoDisplay(DisplayProbe::TDisplay display)
{
    if (display == DisplayProbe::TDisplay::Unreachable)
        std::fprintf(stderr, "printer-settings: the display (%s) does not answer; run modes 101 "
                             "and 102 work without one.\n", DisplayProbe::Describe().constData());
    else
        std::fprintf(stderr, "printer-settings: no display (DISPLAY or WAYLAND_DISPLAY) to show "
                             "windows on; run modes 101 and 102 work without one.\n");
}

// Only one main view runs at a time. A second start that would open one
// asks the running view to come to the front, says so and ends; no window
// system is needed for that. A start for another printer is refused: the
// refusal is returned in `refusal` to be shown in a box as well, since a
// user starting from a launcher sees no standard error.
bool RaisedOtherMainView(const QStringList &arguments, QString &refusal)
{
    if (!TSingleInstance::AnotherMainViewRuns())
        return false;
    const QString queue = arguments.value(0);
    QString shown;
    // A launcher's activation token goes to the running view: on Wayland
    // only a request with one raises a window.
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (!TInstanceChannel::AskToRaise(queue, shown, 3000, QString(), token)) {
        std::fprintf(stderr, "printer-settings: a main view is open already and did not answer; "
                             "only one runs at a time.\n");
    } else if (queue.isEmpty() || shown == queue) {
        std::fprintf(stderr, "printer-settings: the main view of %s is open already: brought it "
                             "to the front.\n", qUtf8Printable(shown));
    } else {
        refusal = QStringLiteral("The main view of %1 is open already: brought it to the front; "
                                 "close it to open %2.").arg(shown, queue);
        std::fprintf(stderr, "printer-settings: %s\n", qUtf8Printable(refusal.left(1).toLower() + refusal.mid(1)));
    }
    return true;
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
    // --help and --version answer before anything else, display or not.
    const TCommandLine early = ParseCommandLine(RawArguments(argc, argv));
    if (early.Action == TCommandLine::TAction::Help) {
        std::fputs(qUtf8Printable(early.Text), stdout);
        return EXIT_SUCCESS;
    }
    if (early.Action == TCommandLine::TAction::Version)
        return ReportVersion(argc, argv, early.Arguments.value(0));
    const bool silent = !early.Arguments.isEmpty() && IsSilentRunMode(uint8_t(RequestedRunMode(early)));
    QString refusal;
    if (!silent && early.Action == TCommandLine::TAction::Run && RaisedOtherMainView(early.Arguments, refusal)
        && refusal.isEmpty())
        return EXIT_SUCCESS;
    const DisplayProbe::TDisplay display = DisplayProbe::Probe();
    const TPlatform platform = ChoosePlatform(silent, display);
    // Without a display the refusal on standard error is all there is.
    if (!refusal.isEmpty() && platform != TPlatform::Windows)
        return EXIT_SUCCESS;
    // Only a QApplication takes Qt's own options (-platform...) out of the
    // arguments: without one, a mistake found now stays a mistake.
    if (early.Action == TCommandLine::TAction::Error && platform != TPlatform::Windows) {
        std::fputs(qUtf8Printable(early.Text), stderr);
        return kUsageError;
    }
    if (platform == TPlatform::None) {
        SayThereIsNoDisplay(display);
        return EXIT_FAILURE;
    }
    const std::unique_ptr<QCoreApplication> app =
        platform == TPlatform::Headless ? std::make_unique<QCoreApplication>(argc, argv)
                                        : std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(PS_VERSION));
    // One name wherever the program is shown or read out (window lists,
    // screen readers, the chooser alike); printer-settings stays the
    // command's name. The desktop entry's name ties windows to its icon.
    QCoreApplication::setApplicationName(QStringLiteral("Printer Settings"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.printersettings.PrinterSettings"));
    // Qt's own options (-platform, -display...) are gone now: what is left
    // is ours, parsed strictly.
    const TCommandLine commandLine = ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (commandLine.Action == TCommandLine::TAction::Error) {
        std::fputs(qUtf8Printable(commandLine.Text), stderr);
        return kUsageError;
    }
    MessageBoxDialog::Install();
    InitializeGlobalStrings();
    DesktopLook::InstallApplicationLook();   // does nothing without a display
    if (!refusal.isEmpty()) {
        MessageBox::Show(g_GlobalString.HintTitle, refusal, MessageBox::Icon::Information);
        return EXIT_SUCCESS;
    }
    StandInDriver::Install();
    InstallWorkerWaitGuard();
    InstallPaintingSleep();
    InstallEndOnSignal();

    TStartup startup(ProductionStartupServices());
    // The silent modes end with status 0 only when they did their job.
    const auto status = [&startup] {
        return !IsSilentRunMode(g_byRunMode) || startup.JobDone() ? EXIT_SUCCESS : EXIT_FAILURE;
    };
    QStringList arguments = commandLine.Arguments;
    const bool choose = arguments.isEmpty();   // a display is there (ChoosePlatform)
    if (choose && !ChoosePrinter(arguments))
        return EXIT_SUCCESS;
    // A printer name alone opens that queue's own model on its base page;
    // the stand-alone mode (local scheme, choice of local port) only runs
    // where a local settings file names its scheme.
    const bool queueOnly = arguments.size() == 1 && !ProgramFiles::LocalSettingsNameScheme();
    if (queueOnly)
        arguments.append(QStringLiteral("0"));
    TCupsStartupAnswers startupAnswers;
    if (startup.RunCommonSteps(arguments) == TStartup::TOutcome::EndProcess)
        return EndRun(status());
    if (choose || queueOnly)
        StartOnBasePage();
    CreateRunModeWindows(startup);
    if (startup.QuitRequested())
        return EndRun(status());
    startupAnswers.End();
    const int loopStatus = QCoreApplication::exec();
    return loopStatus != EXIT_SUCCESS ? loopStatus : status();
}
