// SPDX-License-Identifier: Apache-2.0
#include "VusbTestClient.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Lowest byte goes first whatever the host's byte order: 300 (0x12C) becomes 2C 01 00 00.
static QByteArray Le32(uint32_t v)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char(v >> (8 * i));
    return out;
}

static uint32_t ReadLe32(const char *p)
{
    // Plain char may be signed; without the unsigned view a byte of 0x80 or more would sign-extend
    // and overwrite the higher bytes.
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

TVusbTestClient::~TVusbTestClient() { Disconnect(); }

bool TVusbTestClient::Connect(const QString &socketPath)
{
    // Closes an earlier connection first, so that reconnecting does not leak its descriptor.
    Disconnect();
    const QByteArray path = socketPath.toLocal8Bit();
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // A path that exactly fills sun_path is refused too, because the zeroed address must keep one
    // byte as the terminating NUL.
    if (size_t(path.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A bound on every wait, so a broken printer fails a test instead of hanging it.
    timeval tv {20, 0};
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        Disconnect();
        return false;
    }
    return true;
}

void TVusbTestClient::Disconnect()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool TVusbTestClient::SendRaw(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        // send may take only part of the buffer, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the test process.
        const ssize_t n = send(m_fd, p, left, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

bool TVusbTestClient::ReceiveAll(char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = recv(m_fd, data, size, 0);
        // 0 means the peer closed; a negative result is an error or the receive timeout.
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

TVusbTestClient::TResponse TVusbTestClient::Request(uint8_t op, const QByteArray &payload)
{
    TResponse r;
    if (m_fd < 0 || !SendRaw(QByteArray(1, char(op)) + Le32(uint32_t(payload.size())) + payload))
        return r;
    char header[5];
    if (!ReceiveAll(header, 5))
        return r;
    r.status = uint8_t(header[0]);
    r.payload.resize(qsizetype(ReadLe32(header + 1)));
    // received turns true only once the whole payload is in. A reply that breaks off here already
    // has its status set, so Write and Status test received first.
    r.received = ReceiveAll(r.payload.data(), size_t(r.payload.size()));
    return r;
}

int TVusbTestClient::Write(const QByteArray &bytes)
{
    const TResponse r = Request(kWrite, bytes);
    if (!r.received || r.status != kOk || r.payload.size() != 4)
        return -1;
    return int(ReadLe32(r.payload.constData()));
}

TVusbTestClient::TResponse TVusbTestClient::Read(uint32_t maxCount, uint32_t timeoutMs)
{
    return Request(kRead, Le32(maxCount) + Le32(timeoutMs));
}

int TVusbTestClient::Status()
{
    const TResponse r = Request(kStatus);
    // The cast keeps status bytes from 0x80 up positive, so 0xFF reads as 255 and not as the
    // failure value -1.
    return r.received && r.status == kOk && r.payload.size() == 1 ? uint8_t(r.payload[0]) : -1;
}

QByteArray TVusbTestClient::DeviceId()
{
    return Request(kDeviceId).payload;
}
