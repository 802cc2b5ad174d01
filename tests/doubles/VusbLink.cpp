// SPDX-License-Identifier: Apache-2.0
#include "VusbLink.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fakeusb {

namespace {

// Talks to a printer emulator over a Unix stream socket, in frames made of one byte, a 4-byte
// little-endian length and a payload. Write, Read, Status and DeviceId build a payload and pass it
// to Request, which sends one frame and reads one answer through Transfer, both under one
// deadline. A failed exchange closes m_fd, so later requests fail at once until Connect succeeds
// again. ParseEntries stands apart and needs no connection.
constexpr int kGraceMs = 5000;

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Moves exactly size bytes or fails: a partial send or recv advances data and goes round again.
// False means the deadline passed, the socket failed or the peer closed. With size 0 it returns
// true without touching the socket.
bool Transfer(int fd, uint8_t *data, size_t size, bool sending, int64_t deadline)
{
    while (size > 0) {
        pollfd p {fd, short(sending ? POLLOUT : POLLIN), 0};
        const int64_t left = deadline - NowMs();
        // Past the deadline poll still runs with a zero wait, so bytes that are already there are
        // taken.
        const int r = poll(&p, 1, left > 0 ? int(left) : 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process. MSG_DONTWAIT leaves all waiting to poll, where the deadline
        // counts.
        const ssize_t n = sending ? send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT)
                                  : recv(fd, data, size, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

void PutLe32(uint8_t *p, uint32_t v)
{
    // Shifting makes the result independent of the host's byte order: 0x0102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t Le32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

TVusbLink::~TVusbLink()
{
    Close();
}

bool TVusbLink::Connect(const std::string &socketPath)
{
    Close();
    sockaddr_un address {};
    // Room must stay for the final NUL, which comes from the zeroed address: with a 108-byte
    // sun_path the longest path is 107 bytes.
    if (socketPath.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd >= 0 && connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        Close();
    return m_fd >= 0;
}

void TVusbLink::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool TVusbLink::Request(uint8_t op, const std::vector<uint8_t> &payload, int timeoutMs, uint8_t &status,
                        std::vector<uint8_t> &answer)
{
    if (m_fd < 0)
        return false;
    // The caller's timeout may be spent waiting inside the printer, so the grace comes on top: 200
    // ms gives 5200 ms for sending and receiving together.
    const int64_t deadline = NowMs() + timeoutMs + kGraceMs;
    std::vector<uint8_t> request(5 + payload.size());
    request[0] = op;
    PutLe32(&request[1], uint32_t(payload.size()));
    std::copy(payload.begin(), payload.end(), request.begin() + 5);
    uint8_t head[5];
    bool ok = Transfer(m_fd, request.data(), request.size(), true, deadline)
              && Transfer(m_fd, head, sizeof head, false, deadline);
    if (ok) {
        status = head[0];
        answer.resize(Le32(&head[1]));
        ok = answer.size() <= (64u << 20) && Transfer(m_fd, answer.data(), answer.size(), false, deadline);
    }
    // After a failure the position in the stream is unknown, and a late answer could be taken for
    // that of the next request.
    if (!ok)
        Close();
    return ok;
}

bool TVusbLink::Write(const uint8_t *data, uint32_t size, uint32_t &accepted)
{
    uint8_t status = 0;
    std::vector<uint8_t> answer;
    if (!Request(kWrite, std::vector<uint8_t>(data, data + size), 0, status, answer) || status != kOk
        || answer.size() != 4)
        return false;
    accepted = Le32(answer.data());
    return true;
}

// True means that an answer came, not that there is data: the caller must look at status too.
bool TVusbLink::Read(uint32_t maxCount, int timeoutMs, uint8_t &status, std::vector<uint8_t> &bytes)
{
    std::vector<uint8_t> payload(8);
    PutLe32(&payload[0], maxCount);
    PutLe32(&payload[4], uint32_t(timeoutMs < 0 ? 0 : timeoutMs));
    return Request(kRead, payload, timeoutMs, status, bytes);
}

bool TVusbLink::Status(uint8_t &status)
{
    uint8_t answerStatus = 0;
    std::vector<uint8_t> answer;
    if (!Request(kStatus, {}, 0, answerStatus, answer) || answerStatus != kOk || answer.size() != 1)
        return false;
    status = answer[0];
    return true;
}

bool TVusbLink::DeviceId(std::vector<uint8_t> &reply)
{
    uint8_t status = 0;
    return Request(kDeviceId, {}, 0, status, reply) && status == kOk;
}

// Entries with too few fields are dropped. With fields 3, "A:B:C:D;E" gives one entry, A, B and
// "C:D". A null text gives an empty list.
std::vector<std::vector<std::string>> ParseEntries(const char *text, size_t fields)
{
    std::vector<std::vector<std::string>> entries;
    const std::string all = text ? text : "";
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find(';', pos);
        if (end == std::string::npos)
            end = all.size();
        const std::string entry = all.substr(pos, end - pos);
        std::vector<std::string> parts;
        size_t at = 0;
        while (parts.size() + 1 < fields) {
            const size_t colon = entry.find(':', at);
            if (colon == std::string::npos)
                break;
            parts.push_back(entry.substr(at, colon - at));
            at = colon + 1;
        }
        parts.push_back(entry.substr(at));
        if (parts.size() == fields)
            entries.push_back(parts);
        pos = end + 1;
    }
    return entries;
}

} // namespace fakeusb
