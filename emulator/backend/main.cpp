// SPDX-License-Identifier: Apache-2.0
// CUPS backend "vusb": lists the virtual USB printers (no arguments) or
// sends a job's bytes to the one named by DEVICE_URI, with CUPS's
// back-channel and side-channel for the filters (RunLoop.h).
#include "backend/RunLoop.h"
#include "backend/VusbClient.h"

#include <cups/backend.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string Quoted(std::string text)
{
    for (char &c : text)
        if (c == '"' || c == '\n' || c == '\r')
            c = '\'';
    return "\"" + text + "\"";
}

int ListPrinters()
{
    for (const vusb::TDevice &d : vusb::ListDevices(vusb::DeviceFolder())) {
        const std::string makeModel = d.make + " " + d.model;
        std::printf("direct %s %s %s %s \"\"\n", d.uri.c_str(), Quoted(makeModel).c_str(),
                    Quoted(makeModel).c_str(), Quoted(d.deviceId).c_str());
    }
    std::fflush(stdout);
    return CUPS_BACKEND_OK;
}

int SendJob(int fd, bool sideChannel)
{
    const char *uri = getenv("DEVICE_URI");
    if (!uri || !*uri) {
        std::fprintf(stderr, "ERROR: No device URI given\n");
        return CUPS_BACKEND_FAILED;
    }
    for (const vusb::TDevice &d : vusb::ListDevices(vusb::DeviceFolder())) {
        if (d.uri != uri)
            continue;
        vusb::TConnection connection;
        if (!connection.Open(d.socketPath)) {
            std::fprintf(stderr, "ERROR: Cannot reach the printer at %s\n", uri);
            return CUPS_BACKEND_RETRY;
        }
        std::fprintf(stderr, "INFO: Sending data to the printer\n");
        // Nothing more is said at the end, as CUPS's usb backend says
        // nothing: the last message of the job stays the filter's (a
        // command job's outcome).
        return RunJob(connection, fd, sideChannel);
    }
    std::fprintf(stderr, "ERROR: The printer %s is not connected\n", uri);
    return CUPS_BACKEND_RETRY;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 1)
        return ListPrinters();
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
        return CUPS_BACKEND_FAILED;
    }
    const bool sideChannel = vusb::ClaimCupsChannels();
    int fd = 0;
    if (argc == 7 && (fd = open(argv[6], O_RDONLY | O_CLOEXEC)) < 0) {
        std::fprintf(stderr, "ERROR: Cannot open %s: %s\n", argv[6], std::strerror(errno));
        return CUPS_BACKEND_FAILED;
    }
    // Print data from a filter: a cancelled job's filters end the page and
    // reset the printer after SIGTERM, so that data must still go out (as
    // CUPS's own usb backend does, SIGTERM is ignored; the end of the data
    // ends the job).
    if (fd == 0)
        std::signal(SIGTERM, SIG_IGN);
    const int status = SendJob(fd, sideChannel);
    if (fd > 0)
        close(fd);
    return status;
}
