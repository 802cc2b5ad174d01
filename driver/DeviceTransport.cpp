// SPDX-License-Identifier: Apache-2.0
#include "driver/DeviceTransport.h"

#include "comm/PortLibrary.h"
#include "comm/PrinterDiscovery.h"
#include "comm/ReplyRule.h"
#include "platform/Trace.h"
#include "platform/UsbAccess.h"

#include <QDeadlineTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace DeviceTransport {
namespace {

// Carries one request to a queue's device and brings the reply back. Exchange opens a connection
// for each call: the set channel if there is one, else the USB printer or TCP socket the URI
// names. It drains old bytes, writes the request and, if a reply is wanted, lets ReadAnswer
// collect it. The connection classes share one contract: Read clears `more` once nothing further
// will come, which ends both read loops. The channel pointer and the reply time-out are shared by
// the whole process.
constexpr int kWriteTimeoutMs = 2000;
constexpr int kConnectTimeoutMs = 3000;
constexpr int kDefaultSocketPort = 9100;
const QByteArray kFrameStart("\x1B\x1D\x1E", 3);
const QByteArray kFrameTail("\x1B\x1D\x1F", 3);
constexpr int kDrainChunk = 4096;
constexpr int kDrainWaitMs = 10;
// Bounds the draining at about 1 MiB, so a device that never stops sending cannot hold the command
// back for good.
constexpr qsizetype kDrainLimit = 1 << 20;
constexpr int kSkipLimit = 4096;

std::atomic<int> g_replyTimeoutMs{kDefaultReplyTimeoutMs};
std::atomic<IChannel *> g_channel{nullptr};

class TConnection
{
public:
    // Connections are deleted through this base; the USB and TCP destructors then close what they
    // own.
    virtual ~TConnection() = default;
    virtual bool WriteAll(const QByteArray &data) = 0;
    // Bytes read (0 or more); `more` false when nothing more will come
    // (time-out, error or closed connection).
    virtual int Read(char *buffer, int capacity, int timeoutMs, bool &more) = 0;
};

class TUsbConnection : public TConnection
{
public:
    explicit TUsbConnection(int handle) : m_handle(handle) {}
    ~TUsbConnection() override { PortLibrary::CloseUSBPort(m_handle); }

    bool WriteAll(const QByteArray &data) override
    {
        const int written = PortLibrary::WritePort(
            m_handle, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()),
            kWriteTimeoutMs);
        // A short write counts as failure and is not continued, unlike over TCP.
        return written == data.size();
    }

    int Read(char *buffer, int capacity, int timeoutMs, bool &more) override
    {
        int lastError = 0;
        const int n = PortLibrary::ReadPort(m_handle, reinterpret_cast<unsigned char *>(buffer),
                                            capacity, timeoutMs, lastError);
        // A read of no bytes ends the reading as an error does; a negative count is returned as 0,
        // so callers can append it directly.
        more = lastError == 0 && n > 0;
        return std::max(n, 0);
    }

private:
    int m_handle;
};

class TTcpConnection : public TConnection
{
public:
    explicit TTcpConnection(int fd) : m_fd(fd) {}
    ~TTcpConnection() override { ::close(m_fd); }

    bool WriteAll(const QByteArray &data) override
    {
        const char *p = data.constData();
        qsizetype left = data.size();
        while (left > 0) {
            pollfd pfd{m_fd, POLLOUT, 0};
            // The 2000 ms start anew for each piece, so they limit a stall and not the whole
            // write.
            if (::poll(&pfd, 1, kWriteTimeoutMs) <= 0)
                return false;
            // MSG_NOSIGNAL makes a connection closed by the other end return an error here instead
            // of raising SIGPIPE, which would end the process by default.
            const ssize_t n = ::send(m_fd, p, size_t(left), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            left -= n;
        }
        return true;
    }

    int Read(char *buffer, int capacity, int timeoutMs, bool &more) override
    {
        pollfd pfd{m_fd, POLLIN, 0};
        more = false;
        if (::poll(&pfd, 1, timeoutMs) <= 0)
            return 0;
        const ssize_t n = ::recv(m_fd, buffer, size_t(capacity), 0);
        more = n > 0;
        return n > 0 ? int(n) : 0;
    }

private:
    int m_fd;
};

// Borrows the channel and leaves it open when destroyed, so the channel must outlive the exchange.
class TChannelConnection : public TConnection
{
public:
    explicit TChannelConnection(IChannel &channel) : m_channel(channel) {}
    bool WriteAll(const QByteArray &data) override { return m_channel.WriteAll(data); }
    int Read(char *buffer, int capacity, int timeoutMs, bool &more) override
    {
        return m_channel.Read(buffer, capacity, timeoutMs, more);
    }

private:
    IChannel &m_channel;
};

std::unique_ptr<TConnection> OpenUsb(const QString &deviceUri)
{
    const int index = FindUSBPrinterIndexByPort(deviceUri);
    // The search counts from 0 and the port library from 1: index 0 opens port 1.
    const int handle = index < 0 ? -1 : PortLibrary::OpenPrinterUSBPort(index + 1);
    if (handle == -1) {
        if (index >= 0)
            WarnIfUsbAccessDenied();   // (an unlisted printer was told of by the search)
        return nullptr;
    }
    return std::make_unique<TUsbConnection>(handle);
}

bool ConnectWithTimeout(int fd, const addrinfo *address)
{
    // Non-blocking mode lets connect return at once, so that poll can limit the wait to 3000 ms;
    // the old flags are put back afterwards.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(fd, address->ai_addr, address->ai_addrlen);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd pfd{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof(error);
        // A socket also turns writable when the connect failed; only SO_ERROR tells the two apart.
        rc = (::poll(&pfd, 1, kConnectTimeoutMs) == 1
              && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                 ? 0 : -1;
    }
    ::fcntl(fd, F_SETFL, flags);
    return rc == 0;
}

std::unique_ptr<TConnection> OpenSocket(const QUrl &url)
{
    const QByteArray host = url.host().toUtf8();
    const QByteArray port = QByteArray::number(url.port(kDefaultSocketPort));
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *addresses = nullptr;
    if (host.isEmpty() || ::getaddrinfo(host.constData(), port.constData(), &hints, &addresses) != 0)
        return nullptr;
    std::unique_ptr<TConnection> connection;
    // Tries the host's addresses in turn until one connects. Each may use the full connect
    // time-out, so two silent addresses take about 6 seconds.
    for (addrinfo *a = addresses; a && !connection; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        if (ConnectWithTimeout(fd, a))
            connection = std::make_unique<TTcpConnection>(fd);
        else
            ::close(fd);
    }
    ::freeaddrinfo(addresses);
    return connection;
}

std::unique_ptr<TConnection> OpenDevice(const QString &deviceUri)
{
    if (IChannel *channel = g_channel.load())
        return std::make_unique<TChannelConnection>(*channel);
    const QUrl url(deviceUri);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("usb") || scheme == QLatin1String("vusb"))
        return OpenUsb(deviceUri);
    if (scheme == QLatin1String("socket"))
        return OpenSocket(url);
    PS_TRACE("Stand-in driver: device scheme %s is not supported", qUtf8Printable(scheme));
    return nullptr;
}

// Whatever the printer still has to say from an earlier command (a reply
// that came too late, another program's) is read away before the next
// command goes out, so that it cannot pass for that command's answer.
void Drain(TConnection &connection)
{
    QByteArray chunk(kDrainChunk, '\0');
    qsizetype drained = 0;
    bool more = true;
    while (more && drained < kDrainLimit) {
        const int n = connection.Read(chunk.data(), kDrainChunk, kDrainWaitMs, more);
        if (n <= 0)
            break;
        drained += n;
        PS_TRACE("Stand-in driver: %d waiting bytes read away before the command", n);
    }
}

// Reads until the answer to `request` is whole, or the time-out runs out.
// Bytes before the answer (junk, an earlier command's reply) may take up to
// kSkipLimit bytes beyond the capacity; the answer itself is handed over
// from its opening, at most `capacity` bytes of it.
bool ReadAnswer(TConnection &connection, const QByteArray &request, int capacity, QByteArray &reply)
{
    const ReplyRule::TRule rule = ReplyRule::RuleFor(request);
    const bool checked = rule.Kind != ReplyRule::TKind::Unchecked;
    // Room for skipped bytes is added only when the answer can be recognised: a capacity of 100
    // gives a limit of 4196, or 100 for an unchecked command.
    const int limit = checked ? capacity + kSkipLimit : capacity;
    QByteArray received;
    QByteArray chunk(limit, '\0');
    // One deadline covers the whole answer, so bytes trickling in do not extend it; each read gets
    // only the time left.
    const QDeadlineTimer deadline(g_replyTimeoutMs.load());
    bool more = true;
    ReplyRule::TAnswer answer;
    while (more && received.size() < limit) {
        if (checked) {
            // Searches everything received so far, so an answer split over several reads is found
            // once its last piece is in.
            answer = ReplyRule::FindAnswer(rule, received, capacity);
            if (answer.Complete)
                break;
        } else if (FrameComplete(received)) {
            break;
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0)
            break;
        // Asks only for the room left, which keeps `received` within the limit.
        const int n = connection.Read(chunk.data(), limit - int(received.size()), int(remaining), more);
        received.append(chunk.constData(), n);
    }
    if (!checked) {
        const qsizetype start = received.indexOf(kFrameStart);
        reply = start > 0 ? received.mid(start) : received;
        // A full buffer counts as success without a frame tail. With capacity 64 and 2 bytes
        // before the frame start, the reply is 62 bytes long and the result is true.
        return FrameComplete(received) || received.size() >= capacity;
    }
    // Searched once more because the loop can end on the limit, the deadline or a closed
    // connection right after new bytes were appended.
    answer = ReplyRule::FindAnswer(rule, received, capacity);
    if (answer.Start > 0)
        PS_TRACE("Stand-in driver: %d bytes before the answer skipped", int(answer.Start));
    if (!answer.Complete) {
        PS_TRACE("Stand-in driver: no answer to the command among %d bytes received",
                 int(received.size()));
        // An answer that has begun is handed over as far as it came, though the result is false;
        // without an opening the reply is empty.
        reply = answer.Start >= 0 ? received.mid(answer.Start, capacity) : QByteArray();
        return false;
    }
    reply = received.mid(answer.Start, capacity);
    return true;
}

} // namespace

bool FrameComplete(const QByteArray &received)
{
    const qsizetype start = received.indexOf(kFrameStart);
    // The tail is looked for only behind the 3 start bytes: a start at 5 means searching from 8,
    // so an earlier tail does not count.
    return start >= 0 && received.indexOf(kFrameTail, start + kFrameStart.size()) >= 0;
}

void SetChannel(IChannel *channel)
{
    g_channel.store(channel);
}

void SetReplyTimeoutForTests(int milliseconds)
{
    g_replyTimeoutMs.store(milliseconds > 0 ? milliseconds : kDefaultReplyTimeoutMs);
}

bool Exchange(const QString &deviceUri, const QByteArray &request, int capacity, QByteArray &reply)
{
    // Cleared first, so a failed open or write leaves no old reply behind.
    reply.clear();
    std::unique_ptr<TConnection> connection = OpenDevice(deviceUri);
    if (!connection)
        return false;
    Drain(*connection);
    if (!connection->WriteAll(request))
        return false;
    if (capacity <= 0)
        return true;
    return ReadAnswer(*connection, request, capacity, reply);
}

} // namespace DeviceTransport
