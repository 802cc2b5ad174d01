// SPDX-License-Identifier: Apache-2.0
#include "backend/RunLoop.h"

#include <cups/backend.h>
#include <cups/sidechannel.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace vusb {
namespace {

constexpr int kWriteTimeoutMs = 30000;
// How long one pass waits for print data and then for printer bytes: a
// filter waiting for a reply gets it within about twice this.
constexpr int kPassMs = 20;
// After the print data: how long replies still go to the back-channel.
constexpr int kTrailingReadMs = 200;

// cupsd hands a backend the back-channel on this descriptor (the side-channel
// is CUPS_SC_FD, 4); libcups has no name for it.
constexpr int kBackChannelFd = 3;

bool FdOpen(int fd)
{
    return fcntl(fd, F_GETFD) >= 0;
}

// Holds a free descriptor on /dev/null (writes vanish, reads end at once).
void HoldOnNull(int fd)
{
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0 || null == fd)
        return;
    dup2(null, fd);
    close(null);
}

void PassPrinterBytes(TConnection &printer, int timeoutMs, bool &lost)
{
    unsigned char buffer[4096];
    const int n = printer.Read(buffer, int(sizeof buffer), timeoutMs, lost);
    if (n > 0)
        cupsBackChannelWrite(reinterpret_cast<const char *>(buffer), size_t(n), 1.0);
}

void AnswerSideChannel(TConnection &printer)
{
    cups_sc_command_t command;
    cups_sc_status_t status;
    char data[2048];
    int length = int(sizeof data);
    if (cupsSideChannelRead(&command, &status, data, &length, 1.0))
        return;
    status = CUPS_SC_STATUS_OK;
    length = 0;
    switch (command) {
    case CUPS_SC_CMD_DRAIN_OUTPUT:   // every write waits until the printer took it
    case CUPS_SC_CMD_SOFT_RESET:
        break;
    case CUPS_SC_CMD_GET_BIDI:
        data[0] = CUPS_SC_BIDI_SUPPORTED;
        length = 1;
        break;
    case CUPS_SC_CMD_GET_DEVICE_ID: {
        std::string id;
        if (printer.DeviceId(id)) {
            length = int(std::min(id.size(), sizeof data));
            std::memcpy(data, id.data(), size_t(length));
        } else {
            status = CUPS_SC_STATUS_IO_ERROR;
        }
        break;
    }
    case CUPS_SC_CMD_GET_STATE: {
        unsigned char byte = 0;
        data[0] = printer.Status(byte)
                      ? char(CUPS_SC_STATE_ONLINE | (byte == kStatusBusy ? CUPS_SC_STATE_BUSY : 0))
                      : char(CUPS_SC_STATE_OFFLINE);
        length = 1;
        break;
    }
    case CUPS_SC_CMD_GET_CONNECTED:
        data[0] = 1;
        length = 1;
        break;
    default:
        status = CUPS_SC_STATUS_NOT_IMPLEMENTED;
        break;
    }
    cupsSideChannelWrite(command, status, data, length, 1.0);
}

} // namespace

bool ClaimCupsChannels()
{
    const bool sideChannel = FdOpen(CUPS_SC_FD);
    if (!FdOpen(kBackChannelFd))
        HoldOnNull(kBackChannelFd);
    if (!sideChannel)
        HoldOnNull(CUPS_SC_FD);
    return sideChannel;
}

int RunJob(TConnection &printer, int printFd, bool sideChannel)
{
    static unsigned char buffer[65536];
    bool lost = false;
    for (;;) {
        pollfd fds[2] = {{printFd, POLLIN, 0}, {CUPS_SC_FD, POLLIN, 0}};
        const int rc = poll(fds, sideChannel ? 2 : 1, kPassMs);
        if (rc < 0 && errno != EINTR) {
            std::fprintf(stderr, "ERROR: Cannot wait for the print data: %s\n", std::strerror(errno));
            return CUPS_BACKEND_FAILED;
        }
        if (sideChannel && (fds[1].revents & POLLIN))
            AnswerSideChannel(printer);
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(printFd, buffer, sizeof buffer);
            if (n < 0 && errno != EINTR && errno != EAGAIN) {
                std::fprintf(stderr, "ERROR: Cannot read the print data: %s\n", std::strerror(errno));
                return CUPS_BACKEND_FAILED;
            }
            if (n == 0)
                break;
            if (n > 0 && !printer.Write(buffer, size_t(n), kWriteTimeoutMs)) {
                std::fprintf(stderr, "ERROR: The printer did not take the data\n");
                return CUPS_BACKEND_FAILED;
            }
        }
        PassPrinterBytes(printer, kPassMs, lost);
        if (lost) {
            std::fprintf(stderr, "ERROR: The printer went away\n");
            return CUPS_BACKEND_RETRY;
        }
    }
    PassPrinterBytes(printer, kTrailingReadMs, lost);
    return CUPS_BACKEND_OK;
}

} // namespace vusb
