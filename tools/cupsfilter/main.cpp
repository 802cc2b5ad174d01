// SPDX-License-Identifier: Apache-2.0
// printer-settings-command: the CUPS filter of application/vnd.cups-command
// jobs for Quillory printers (head cleaning, nozzle check, ink levels).
//
//   printer-settings-command job-id user title copies options [file]
//
// CUPS gives the queue in PRINTER, its device in DEVICE_URI and its PPD in
// PPD. The commands' bytes go to standard output (the backend sends them to
// the printer); replies come back over the back-channel.
//
// Every outcome ends the job: the exit status is 0 whether the commands
// were done or refused, and an ERROR: line says what was and was not done.
// CUPS keeps that last ERROR: line as the job's job-printer-state-message
// and the queue's printer-state-message. A filter that exits with another
// status leaves its job "processing-stopped" in the queue for good (cupsd
// stops the job, not the queue, on filter errors), and a stopped job is one
// that every later look at the queue's jobs still finds.
//
// At the end of a job whose printer answered, the ink levels are read again
// and reported as the printer's marker attributes, so the desktop shows the
// levels after a cleaning without a separate refresh.

#include "base/GlobalString.h"
#include "driver/DeviceTransport.h"
#include "driver/StandInDriver.h"
#include "platform/PrinterLock.h"
#include "tools/cupsfilter/CommandFile.h"
#include "tools/cupsfilter/FilterCommands.h"
#include "tools/cupsfilter/FilterPrinter.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// No command takes this long (the longest, a cleaning wait, ends after
// about 15 minutes): the job then ends with an error instead of hanging.
constexpr unsigned kWatchdogSeconds = 20 * 60;

void WatchdogExpired(int)
{
    const char text[] = "ERROR: The printer did not finish within 20 minutes; the command job ends.\n";
    (void)!::write(STDERR_FILENO, text, sizeof text - 1);
    ::_exit(EXIT_SUCCESS);
}

// The job ends (completed) with the reason as its message.
int Refuse(const QString &error)
{
    ReportLine(QStringLiteral("ERROR: ") + error);
    return EXIT_SUCCESS;
}

bool ReadJob(int argc, char **argv, QByteArray &text)
{
    QFile file;
    const bool opened = argc == 7 ? (file.setFileName(QFile::decodeName(argv[6])), file.open(QIODevice::ReadOnly))
                                  : file.open(stdin, QIODevice::ReadOnly);
    if (!opened)
        return false;
    text = file.readAll();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return EXIT_FAILURE;
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGALRM, WatchdogExpired);
    ::alarm(kWatchdogSeconds);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("printer-settings-command"));
    SetPrinterLockOrigin(TLockOrigin::CupsFilter);
    InitializeGlobalStrings();

    const QString queue = qEnvironmentVariable("PRINTER");
    const QString deviceUri = qEnvironmentVariable("DEVICE_URI");
    if (queue.isEmpty() || deviceUri.isEmpty())
        return Refuse(QStringLiteral("No printer given (PRINTER and DEVICE_URI are empty)."));
    TFilterSpooler spooler(queue, deviceUri, PpdNickName(qEnvironmentVariable("PPD")));
    SetSpooler(&spooler);
    TBackChannel channel;
    DeviceTransport::SetChannel(&channel);
    StandInDriver::Install();

    QByteArray text;
    if (!ReadJob(argc, argv, text))
        return Refuse(QStringLiteral("The command file cannot be read."));
    QStringList commands;
    QString error;
    if (!CupsCommandFile::Parse(text, commands, error))
        return Refuse(error);
    TFilterCommands runner(queue, deviceUri);
    if (!runner.Prepare(error))
        return Refuse(error);
    const TCommandOutcome outcome = runner.RunAll(commands, error);
    if (outcome == TCommandOutcome::Done)
        ReportLine(QStringLiteral("INFO: Ready"));
    else
        ReportLine(QStringLiteral("ERROR: ") + error);
    if (TFilterCommands::PrinterAnswered(outcome))
        runner.RefreshLevels();
    return EXIT_SUCCESS;
}
