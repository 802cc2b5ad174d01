// SPDX-License-Identifier: Apache-2.0
#include "ScriptedVusbDevice.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Plays a printer on a Unix socket for the tests. Serve waits for connections and requests,
// ServeConnection reads one request, and Answer carries it out and replies through SendResponse.
// Test code meanwhile queues replies and reads the records, so the queues and records shared with
// the serving side are guarded by m_mutex. A false result from reading or answering travels back
// to Serve, which closes that connection.
bool ReadExactly(int fd, void *buffer, size_t length)
{
    auto *p = static_cast<char *>(buffer);
    while (length > 0) {
        // recv may deliver less than asked, hence the loop. 0 means the peer has closed and a
        // negative value is an error; both end the request.
        const ssize_t n = ::recv(fd, p, length, 0);
        if (n <= 0)
            return false;
        p += n;
        length -= size_t(n);
    }
    return true;
}

// Built byte by byte, so the result does not depend on the host's byte order: 10 27 00 00 gives
// 0x2710, which is 10000.
uint32_t Le32(const unsigned char *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The response is a status byte, the payload length as four bytes, low byte first, and the
// payload. MSG_NOSIGNAL keeps a client that has already gone from ending the test process with
// SIGPIPE.
bool SendResponse(int fd, uint8_t status, const QByteArray &payload)
{
    QByteArray out;
    out.append(char(status));
    const uint32_t n = uint32_t(payload.size());
    for (int i = 0; i < 4; ++i)
        out.append(char((n >> (8 * i)) & 0xFF));
    out.append(payload);
    return ::send(fd, out.constData(), size_t(out.size()), MSG_NOSIGNAL) == out.size();
}

} // namespace

// Reports failure only by leaving m_listenFd at -1, so a caller that needs to know asks
// IsListening.
TScriptedVusbDevice::TScriptedVusbDevice(const QString &socketPath, const QByteArray &deviceId)
    : m_path(socketPath), m_deviceId(deviceId)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path, so that a zero byte from the cleared address remains
    // as its terminator.
    if (size_t(path.size()) >= sizeof(address.sun_path) || !m_server.HasPipe())
        return;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ::unlink(path.constData());
    // The unlink just before matters because bind fails when the path already exists, even if
    // nobody uses that socket any more.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || ::listen(fd, 8) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // Set before Start, because Serve polls this descriptor.
    m_listenFd = fd;
    m_server.Start([this] { Serve(); });
}

TScriptedVusbDevice::~TScriptedVusbDevice()
{
    // Stop comes first because Serve still uses m_listenFd. It also cannot be left to the
    // destructor of m_server: the mutex and queues are declared after that member and so are
    // destroyed before it.
    m_server.Stop();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    ::unlink(QFile::encodeName(m_path).constData());
}

void TScriptedVusbDevice::QueueReply(const QByteArray &chunk)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_replies.push_back(chunk);
}

void TScriptedVusbDevice::QueueReplyAfterWrite(const QByteArray &chunk)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_afterWrite.push_back(chunk);
}

void TScriptedVusbDevice::SetEndlessReply(const QByteArray &chunk)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_endless = chunk;
}

QByteArray TScriptedVusbDevice::Written() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_written;
}

QList<uint8_t> TScriptedVusbDevice::Opcodes() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_opcodes;
}

int TScriptedVusbDevice::ReadRequests() const
{
    // Takes no lock here, since Opcodes locks m_mutex itself and a std::mutex must not be locked
    // twice by one thread.
    return int(Opcodes().count(uint8_t(0x02)));
}

QList<uint32_t> TScriptedVusbDevice::ReadMaxCounts() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_readMax;
}

// Serves every open connection (handle) until the device is destroyed.
void TScriptedVusbDevice::Serve()
{
    std::vector<int> connections;
    for (;;) {
        // Rebuilt on every round: entry 0 is the stop signal, entry 1 the listening socket, and
        // the connections start at 2.
        std::vector<pollfd> fds{{m_server.StopFd(), POLLIN, 0}, {m_listenFd, POLLIN, 0}};
        for (int fd : connections)
            fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0 || fds[0].revents)
            break;
        if (fds[1].revents) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                connections.push_back(fd);
        }
        // Walks the polled snapshot and not connections, so erasing from connections is allowed
        // inside the loop. A connection accepted in this round is first polled in the next.
        for (size_t i = 2; i < fds.size(); ++i) {
            if (fds[i].revents && !ServeConnection(fds[i].fd)) {
                ::close(fds[i].fd);
                std::erase(connections, fds[i].fd);
            }
        }
    }
    for (int fd : connections)
        ::close(fd);
}

bool TScriptedVusbDevice::ServeConnection(int fd)
{
    unsigned char header[5];
    if (!ReadExactly(fd, header, sizeof(header)))
        return false;
    const uint32_t length = Le32(header + 1);
    // Checked before the buffer is allocated, so a bad length cannot ask for more than 1 MiB.
    if (length > (1u << 20))
        return false;
    QByteArray payload(int(length), '\0');
    if (length > 0 && !ReadExactly(fd, payload.data(), length))
        return false;
    {
        // Recorded before the answer goes out, so a client that has its response will find the
        // request in Opcodes.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_opcodes.append(header[0]);
    }
    return Answer(fd, header[0], payload);
}

bool TScriptedVusbDevice::Answer(int fd, uint8_t opcode, const QByteArray &payload)
{
    const auto *p = reinterpret_cast<const unsigned char *>(payload.constData());
    switch (opcode) {
    case 0x01: {
        const int limit = m_writeLimit.load();
        // A negative limit accepts everything; a limit of 4 with 10 bytes accepts 4, and only
        // those are recorded and reported back.
        const int accepted = limit < 0 ? int(payload.size()) : std::min(limit, int(payload.size()));
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_written.append(payload.left(accepted));
            // One WRITE releases every waiting chunk, even if the write itself was cut short.
            while (!m_afterWrite.empty()) {
                m_replies.push_back(m_afterWrite.front());
                m_afterWrite.pop_front();
            }
        }
        QByteArray count(4, '\0');
        for (int i = 0; i < 4; ++i)
            count[i] = char((uint32_t(accepted) >> (8 * i)) & 0xFF);
        return SendResponse(fd, 0, count);
    }
    case 0x02: {
        if (payload.size() < 8)
            return false;
        const uint32_t max = Le32(p);
        // Sleeps without holding m_mutex, so tests can still queue replies and read the records
        // meanwhile.
        if (m_readDelayMs.load() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_readDelayMs.load()));
        QByteArray out;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_readMax.append(max);
            if (!m_replies.empty()) {
                // A chunk larger than the request stays queued with its rest: 5000 bytes read with
                // a maximum of 1024 leave 3976. Chunks are not joined, and an empty chunk gives
                // one time-out.
                QByteArray &front = m_replies.front();
                out = front.left(int(max));
                front.remove(0, out.size());
                if (front.isEmpty())
                    m_replies.pop_front();
            } else if (!m_endless.isEmpty()) {
                out = m_endless.left(int(max));
            }
        }
        return out.isEmpty() ? SendResponse(fd, 1, {}) : SendResponse(fd, 0, out);
    }
    case 0x03:
        return SendResponse(fd, 0, QByteArray(1, char(m_status.load())));
    case 0x04: {
        QByteArray id;
        // The length in front of the ID counts its own two bytes and is sent high byte first: an
        // ID of 17 characters gives 19, sent as 00 13.
        const int n = int(m_deviceId.size()) + 2;
        id.append(char((n >> 8) & 0xFF));
        id.append(char(n & 0xFF));
        id.append(m_deviceId);
        return SendResponse(fd, 0, id);
    }
    default:
        // An unknown opcode gets an error status, but the connection stays open.
        return SendResponse(fd, 2, {});
    }
}
