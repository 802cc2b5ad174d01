// SPDX-License-Identifier: Apache-2.0
// printer-settings-command: the CUPS filter of application/vnd.cups-command
// jobs for Quillory printers (head cleaning, nozzle check, ink levels).
//
//   printer-settings-command job-id user title copies options [file]
//
// CUPS gives the queue in PRINTER, its device in DEVICE_URI and its PPD in
// PPD. The commands' bytes go to standard output (the backend sends them to
// the printer); replies come back over the back-channel. Exit status 0 when
// every command was done; otherwise an ERROR: line says what was and was
// not done.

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
    ::_exit(EXIT_FAILURE);
}

int Fail(const QString &error)
{
    ReportLine(QStringLiteral("ERROR: ") + error);
    return EXIT_FAILURE;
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
        return Fail(QStringLiteral("No printer given (PRINTER and DEVICE_URI are empty)."));
    TFilterSpooler spooler(queue, deviceUri, PpdNickName(qEnvironmentVariable("PPD")));
    SetSpooler(&spooler);
    TBackChannel channel;
    DeviceTransport::SetChannel(&channel);
    StandInDriver::Install();

    QByteArray text;
    if (!ReadJob(argc, argv, text))
        return Fail(QStringLiteral("The command file cannot be read."));
    QStringList commands;
    QString error;
    if (!CupsCommandFile::Parse(text, commands, error))
        return Fail(error);
    TFilterCommands runner(queue, deviceUri);
    if (!runner.Prepare(error))
        return Fail(error);
    for (const QString &command : commands) {
        ReportLine(QStringLiteral("INFO: ") + command);
        if (!runner.Run(command, error))
            return Fail(error);
    }
    ReportLine(QStringLiteral("INFO: Ready"));
    return EXIT_SUCCESS;
}
