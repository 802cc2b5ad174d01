// SPDX-License-Identifier: Apache-2.0
#include "app/startup/VersionReport.h"

#include "app/startup/CommandLine.h"

#include "base/GlobalString.h"
#include "comm/PrinterDiscovery.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

// Prints the program version and, for a named queue, the version of its scheme. The scheme is
// loaded into a local object, so g_SchemeOptions stays untouched. Failures go to standard error
// with EXIT_FAILURE, after the program's own line was printed.
int ReportVersion(int argc, char **argv, const QString &queue)
{
    std::printf("%s\n", qUtf8Printable(ProgramVersionLine()));
    // Flushed so that this line comes out ahead of a later message on standard error.
    std::fflush(stdout);
    if (queue.isEmpty())
        return EXIT_SUCCESS;
    QCoreApplication app(argc, argv);
    InitializeGlobalStrings();
    QString schemeFile;
    // Two cases share this message: the driver gives no scheme, or names a file that does not
    // exist.
    if (!GetSchemeFileFromDriver(queue, schemeFile) || !QFileInfo::exists(schemeFile)) {
        std::fprintf(stderr, "printer-settings: no scheme found for the queue %s\n",
                     qUtf8Printable(queue));
        return EXIT_FAILURE;
    }
    TSchemeOptions2 scheme;
    try {
        scheme.LoadFromFile(schemeFile);
    } catch (const TSchemeLoadError &error) {
        std::fprintf(stderr, "printer-settings: %s: %s\n", qUtf8Printable(schemeFile),
                     qUtf8Printable(error.Message()));
        return EXIT_FAILURE;
    }
    std::printf("scheme %s: version %s\n", qUtf8Printable(schemeFile),
                qUtf8Printable(scheme.GlobalInfos().DriverVersion));
    return EXIT_SUCCESS;
}
