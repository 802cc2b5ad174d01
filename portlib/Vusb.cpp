// SPDX-License-Identifier: Apache-2.0
// Virtual USB printers: every Unix socket of the folder is one printer.
// Request: opcode, 4-byte little-endian length, payload; response: status
// (0 ok, 1 time-out, 2 error), 4-byte length, payload.
#include "Transport.h"

#include "DeviceUri.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zid::vusb {

namespace {

// Talks to virtual printers over Unix sockets, one request and one reply at a time. ListSockets
// finds the sockets of a folder and Connect opens one; ReadDeviceId, Write and Read then work on
// that descriptor, while QueryStatus opens and closes a connection of its own. All four go through
// Exchange, which holds sending and receiving to a single deadline. Nothing here locks, so
// requests on one descriptor must not overlap, or their replies would mix.
constexpr uint8_t kWrite = 0x01, kRead = 0x02, kStatus = 0x03, kDeviceId = 0x04;
constexpr uint8_t kOk = 0, kTimedOut = 1;
constexpr int kWriteChunk = 1 << 20;
constexpr uint32_t kMaxResponse = 64u << 20;
constexpr int kResponseGraceMs = 2000;

// Lowest byte first whatever the host's byte order: 300 (0x12C) becomes 2C 01 00 00.
void PutLe32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Size 0 succeeds without touching data, so Exchange may be given a null payload.
bool SendAll(int fd, const uint8_t *data, size_t size, int64_t deadline)
{
    while (size > 0) {
        // MSG_DONTWAIT leaves the waiting to WaitFor, so a full socket buffer can't hold the call
        // past the deadline. MSG_NOSIGNAL makes a closed peer an error return instead of a
        // SIGPIPE, which by default ends the process.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool ReceiveAll(int fd, uint8_t *data, size_t size, int64_t deadline)
{
    // A stream may deliver a reply in pieces, so the received bytes are counted off until size is
    // reached.
    while (size > 0) {
        const ssize_t n = recv(fd, data, size, MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(fd, POLLIN, deadline))
                return false;
        } else {
            return false;   // closed by the printer, or an error
        }
    }
    return true;
}

// One request and its response. A failure leaves the stream out of step,
// so the connection is shut down and every later call on it fails.
bool Exchange(int fd, uint8_t op, const uint8_t *payload, uint32_t size, int64_t deadline,
              uint8_t &status, std::vector<uint8_t> &response)
{
    uint8_t header[5] = {op};
    PutLe32(header + 1, size);
    uint8_t reply[5];
    bool ok = SendAll(fd, header, 5, deadline) && SendAll(fd, payload, size, deadline)
              && ReceiveAll(fd, reply, 5, deadline);
    if (ok) {
        status = reply[0];
        const uint32_t length = uint32_t(reply[1]) | uint32_t(reply[2]) << 8 | uint32_t(reply[3]) << 16
                                | uint32_t(reply[4]) << 24;
        // The length comes from the peer, so it is checked before it sizes the buffer: exactly 64
        // MiB passes, one byte more fails.
        ok = length <= kMaxResponse;
        if (ok) {
            response.resize(length);
            ok = ReceiveAll(fd, response.data(), length, deadline);
        }
    }
    // The descriptor is not closed here: the caller still owns it, and its number can't pass to
    // another file meanwhile.
    if (!ok)
        shutdown(fd, SHUT_RDWR);
    return ok;
}

} // namespace

std::string Folder()
{
    // A variable that is set but empty counts as unset. With neither usable the result is empty,
    // for which ListSockets returns no paths.
    if (const char *dir = getenv("PRINTER_SETTINGS_VUSB_DIR"); dir && *dir)
        return dir;
    if (const char *runtime = getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/printer-settings/vusb";
    return {};
}

std::vector<std::string> ListSockets(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = folder.empty() ? nullptr : opendir(folder.c_str())) {
        while (dirent *e = readdir(dir))
            names.push_back(e->d_name);
        closedir(dir);
    }
    // readdir promises no order; sorting gives the same names the same positions on each call.
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    for (const std::string &name : names) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        // lstat doesn't follow links, so a symbolic link to a socket is left out.
        if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            paths.push_back(path);
    }
    return paths;
}

int Connect(const std::string &path)
{
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // An equal size is refused too: one byte must remain for the terminating NUL, which the zeroed
    // addr supplies.
    if (path.size() >= sizeof addr.sun_path)
        return -1;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool ReadDeviceId(int fd, std::string &deviceId)
{
    uint8_t status = 0;
    std::vector<uint8_t> reply;
    if (!Exchange(fd, kDeviceId, nullptr, 0, NowMs() + kResponseGraceMs, status, reply) || status != kOk
        || reply.size() < 2)
        return false;
    deviceId = DeviceIdFromReply(reply.data(), reply.size());
    return true;
}

bool QueryStatus(const std::string &path, unsigned char &status)
{
    const int fd = Connect(path);
    if (fd < 0)
        return false;
    uint8_t answer = 0;
    std::vector<uint8_t> reply;
    const bool ok = Exchange(fd, kStatus, nullptr, 0, NowMs() + kResponseGraceMs, answer, reply)
                    && answer == kOk && reply.size() == 1;
    close(fd);
    if (ok)
        status = reply[0];
    return ok;
}

int Write(int fd, const unsigned char *data, int length, int timeoutMs)
{
    // One deadline covers all chunks together; time-outs under a second are raised to 1000 ms.
    const int64_t deadline = NowMs() + std::max(timeoutMs, 1000);
    int written = 0;
    do {
        // For example, 2.5 MiB goes out as chunks of 1 MiB, 1 MiB and 0.5 MiB.
        const int size = std::min(length - written, kWriteChunk);
        uint8_t status = 0;
        std::vector<uint8_t> reply;
        if (!Exchange(fd, kWrite, data + written, uint32_t(size), deadline, status, reply)
            || status != kOk || reply.size() != 4)
            break;
        const uint32_t count = uint32_t(reply[0]) | uint32_t(reply[1]) << 8 | uint32_t(reply[2]) << 16
                               | uint32_t(reply[3]) << 24;
        // The cap keeps written within length even if the printer reports more than it was sent.
        written += int(std::min<uint32_t>(count, uint32_t(size)));
        if (int(count) < size)
            break;
    } while (written < length);
    // Bytes accepted before a failure are returned as a short count; -2 means that none of a
    // non-empty buffer was accepted.
    return written > 0 || length == 0 ? written : -2;
}

int Read(int fd, unsigned char *buffer, int capacity, int timeoutMs)
{
    const int wait = std::max(timeoutMs, 0);
    uint8_t request[8];
    PutLe32(request, uint32_t(capacity));
    PutLe32(request + 4, uint32_t(wait));
    // The printer is told to wait for the time-out itself; the extra two seconds let its own
    // time-out reply arrive before this side gives up.
    const int64_t deadline = NowMs() + wait + kResponseGraceMs;
    uint8_t status = 0;
    std::vector<uint8_t> reply;
    if (!Exchange(fd, kRead, request, 8, deadline, status, reply)) {
        // Exchange reports no cause, so the clock decides: past the deadline it was a time-out,
        // before it a broken connection or bad reply.
        errno = NowMs() >= deadline ? ETIMEDOUT : EIO;
        return 0;
    }
    if (status == kTimedOut) {
        errno = ETIMEDOUT;
        return 0;
    }
    if (status != kOk) {
        errno = EIO;
        return 0;
    }
    // Reply bytes beyond capacity are dropped. An empty reply returns 0 with errno 0, which sets
    // it apart from a failure.
    const size_t n = std::min(reply.size(), size_t(capacity));
    std::memcpy(buffer, reply.data(), n);
    errno = 0;
    return int(n);
}

} // namespace zid::vusb
