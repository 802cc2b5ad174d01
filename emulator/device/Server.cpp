// SPDX-License-Identifier: Apache-2.0
#include "device/Server.h"

#include "device/VusbRequest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace emu {

namespace {

// Connects clients to the printer from a single thread, with Run polling the listeners and
// connections. TCP bytes go to the printer as they arrive, and ready replies go straight back. A
// vusb client sends framed requests instead, and gets printer data only through a read, which may
// wait for a reply or its deadline. Answers gather in a connection's out buffer and SendTo sends
// what the socket takes. Code that gives up a connection only marks it dead; CloseDead removes it
// between passes, so references held during a pass stay valid.
constexpr uint8_t kWrite = 0x01, kRead = 0x02, kStatus = 0x03, kDeviceId = 0x04;
constexpr uint8_t kOk = 0, kTimeout = 1, kError = 2;
// Past 1 MiB of unsent output, Run stops polling a connection for input until the client has read
// some of it.
constexpr size_t kMaxPendingOutput = 1u << 20;

bool MakeParentFolder(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    const std::string parent = path.substr(0, slash);
    struct stat st {};
    if (stat(parent.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Missing ancestors come first: for /a/b/sock, /a is made before /a/b.
    if (!MakeParentFolder(parent))
        return false;
    // Another process may create the folder after the stat, so EEXIST counts as success.
    return mkdir(parent.c_str(), 0700) == 0 || errno == EEXIST;
}

bool FillAddress(const std::string &path, sockaddr_un &addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The path must be shorter than the field, which leaves room for the closing zero that the
    // memset put there.
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    return true;
}

// A socket file whose owner still answers belongs to a running printer.
bool SocketAnswers(const std::string &path)
{
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A connect succeeds only while some process listens; a file left by a dead one refuses it.
    const bool answers = fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    if (fd >= 0)
        close(fd);
    return answers;
}

} // namespace

TServer::TServer(TPrinter &printer, TTransferLog &log, const TFaults &faults)
    : m_printer(printer), m_log(log), m_faults(faults)
{
}

TServer::~TServer()
{
    for (auto &c : m_connections)
        close(c->fd);
    if (m_vusbFd >= 0) {
        close(m_vusbFd);
        struct stat st {};
        // The inode shows whether the file is still the one this server made. If another printer
        // has put its own socket at the path, it stays.
        if (lstat(m_vusbPath.c_str(), &st) == 0 && st.st_ino == m_vusbInode)
            unlink(m_vusbPath.c_str());
    }
    if (m_tcpFd >= 0)
        close(m_tcpFd);
}

// Binds under a temporary name and renames into place once listening, so
// the socket file appears only when the printer can be reached.
bool TServer::ListenVusb(const std::string &path, std::string &error)
{
    const std::string temp = path + "." + std::to_string(getpid());
    sockaddr_un addr;
    // The longer temporary name is the one that is bound, so it is the one that must fit.
    if (!FillAddress(temp, addr)) {
        error = "socket path too long: " + path;
        return false;
    }
    if (!MakeParentFolder(path)) {
        error = "cannot create the folder of " + path;
        return false;
    }
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        // Anything but a socket is left alone, and a socket is replaced only when nobody answers
        // on it.
        if (!S_ISSOCK(st.st_mode) || SocketAnswers(path)) {
            error = path + " is in use";
            return false;
        }
        unlink(path.c_str());   // left behind by a printer that died
    }
    // Bind fails on a name that exists, so a leftover from an earlier process with the same id
    // goes first.
    unlink(temp.c_str());
    m_vusbFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_vusbFd < 0 || bind(m_vusbFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || listen(m_vusbFd, 32) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot listen on " + path + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    m_vusbPath = path;
    if (lstat(path.c_str(), &st) == 0)
        m_vusbInode = st.st_ino;
    return true;
}

bool TServer::ListenTcp(const std::string &hostPort, std::string &error, int &port)
{
    // The last colon divides host from port, so "::1:9100" gives host ::1 and port 9100.
    const size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos) {
        error = "--tcp needs HOST:PORT";
        return false;
    }
    const std::string host = hostPort.substr(0, colon), service = hostPort.substr(colon + 1);
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    // With no host, the null pointer and AI_PASSIVE together ask for the wildcard address, which
    // accepts connections on all interfaces.
    if (getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        error = "cannot resolve " + hostPort;
        return false;
    }
    m_tcpFd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int one = 1;
    // SO_REUSEADDR must be set before bind; it lets a restarted printer take the port while old
    // connections linger in TIME_WAIT.
    bool ok = m_tcpFd >= 0 && setsockopt(m_tcpFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0
              && bind(m_tcpFd, found->ai_addr, found->ai_addrlen) == 0 && listen(m_tcpFd, 16) == 0;
    freeaddrinfo(found);
    sockaddr_storage bound {};
    socklen_t len = sizeof bound;
    // Asks the system for the bound port, which matters when port 0 was requested and the system
    // chose one.
    ok = ok && getsockname(m_tcpFd, reinterpret_cast<sockaddr *>(&bound), &len) == 0;
    if (!ok) {
        error = "cannot listen on " + hostPort + ": " + std::strerror(errno);
        return false;
    }
    port = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6 &>(bound).sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in &>(bound).sin_port);
    return true;
}

void TServer::Run(const volatile sig_atomic_t &stop)
{
    while (!stop) {
        TTime now = TClock::now();
        for (auto &c : m_connections)
            Service(*c, now);
        CloseDead(now);

        std::vector<pollfd> fds;
        for (int fd : {m_vusbFd, m_tcpFd})
            if (fd >= 0)
                fds.push_back({fd, POLLIN, 0});
        // Entries from this index on match m_connections one for one, which the loop after poll
        // relies on.
        const size_t first = fds.size();
        for (auto &c : m_connections) {
            // A client that does not read its responses is not read from either.
            short events = c->closeAfterFlush || c->out.size() > kMaxPendingOutput ? 0 : POLLIN;
            // POLLOUT is asked for only with output waiting, since an idle socket is nearly always
            // writable and would keep waking poll.
            if (!c->out.empty())
                events |= POLLOUT;
            fds.push_back({c->fd, events, 0});
        }
        if (poll(fds.data(), fds.size(), PollTimeout(now)) < 0) {
            // A signal interrupts poll, and going round again tests stop without waiting for the
            // timeout.
            if (errno == EINTR)
                continue;
            break;
        }
        // Poll may have slept, so deadlines and ready times need a fresh clock value.
        now = TClock::now();
        for (size_t i = 0; i < first; ++i)
            if (fds[i].revents & POLLIN)
                Accept(fds[i].fd, fds[i].fd == m_vusbFd);
        for (size_t i = first; i < fds.size(); ++i) {
            // Accept may have added connections meanwhile, but they stand at the end, behind those
            // polled, so the index still fits.
            TConnection &c = *m_connections[i - first];
            // Hang-ups and errors also go through recv, which reports them and marks the
            // connection dead.
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                ReceiveFrom(c, now);
            if (!c.dead && (fds[i].revents & POLLOUT))
                SendTo(c);
        }
        CloseDead(now);
    }
}

void TServer::Accept(int listener, bool vusb)
{
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    auto c = std::make_unique<TConnection>();
    c->fd = fd;
    c->vusb = vusb;
    if (vusb) {
        // Replies that closed vusb handles left unread pass to the new one, ahead of any it causes
        // itself.
        c->session.out = std::move(m_unreadUsbReplies);
        m_unreadUsbReplies.clear();
    }
    m_connections.push_back(std::move(c));
}

void TServer::ReceiveFrom(TConnection &c, TTime now)
{
    uint8_t buf[65536];
    const ssize_t n = recv(c.fd, buf, sizeof buf, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        c.dead = true;
        return;
    }
    if (n < 0)
        return;
    if (!c.vusb) {
        m_log.Write('W', buf, size_t(n), now);
        m_printer.Receive(c.session, buf, size_t(n), now);
        if (m_faults.drop && c.session.requests > 0) {
            c.dead = true;   // the request was taken; its reply never comes
            return;
        }
        Service(c, now);
        return;
    }
    // A request may arrive in pieces, so the bytes collect here until a whole one can be taken.
    c.in.insert(c.in.end(), buf, buf + n);
    ProcessVusb(c, now);
}

// Requests are answered one at a time and in order; a pending read holds
// back the requests after it.
void TServer::ProcessVusb(TConnection &c, TTime now)
{
    while (!c.readPending && !c.closeAfterFlush && !c.dead) {
        uint8_t op = 0;
        TBytes payload;
        const TVusbParse parsed = TakeVusbRequest(c.in, op, payload);
        if (parsed == TVusbParse::Malformed) {
            c.dead = true;
            return;
        }
        if (parsed == TVusbParse::Incomplete)
            break;
        HandleRequest(c, op, payload, now);
        // A read is tried at once, so it waits only if the printer has nothing ready.
        if (c.readPending)
            AnswerRead(c, now);
    }
    if (!c.out.empty())
        SendTo(c);
}

void TServer::HandleRequest(TConnection &c, uint8_t op, const TBytes &payload, TTime now)
{
    switch (op) {
    case kWrite: {
        m_log.Write('W', payload.data(), payload.size(), now);
        m_printer.Receive(c.session, payload.data(), payload.size(), now);
        TBytes count;
        AppendLe32(count, uint32_t(payload.size()));
        Respond(c, kOk, count);
        // Unlike on TCP, the write's acknowledgement is still sent before the connection ends.
        if (m_faults.drop && c.session.requests > 0)
            c.closeAfterFlush = true;
        break;
    }
    case kRead: {
        uint32_t timeoutMs = 0;
        if (!ParseReadPayload(payload, c.readMax, timeoutMs)) {
            c.dead = true;
            return;
        }
        c.readDeadline = now + std::chrono::milliseconds(timeoutMs);
        c.readPending = true;
        break;
    }
    case kStatus:
        Respond(c, kOk, TBytes(1, m_printer.PortStatus(now)));
        break;
    case kDeviceId: {
        const std::string id = m_printer.DeviceId();
        // The two length bytes, high byte first, count themselves: an id of 50 characters gives
        // 52, sent as 00 34. An id too long for the field is cut to fit.
        const size_t total = std::min<size_t>(id.size() + 2, 0xFFFF);
        TBytes reply = {uint8_t(total >> 8), uint8_t(total)};
        reply.insert(reply.end(), id.begin(), id.begin() + long(total - 2));
        Respond(c, kOk, reply);
        break;
    }
    default:
        Respond(c, kError, TBytes());
    }
}

// Hands out replies that have become ready: to a waiting vusb read, or
// straight down a TCP connection.
void TServer::Service(TConnection &c, TTime now)
{
    if (c.dead)
        return;
    if (c.vusb) {
        // ProcessVusb also sends the answer that AnswerRead has just put in the out buffer.
        if (c.readPending && AnswerRead(c, now))
            ProcessVusb(c, now);   // requests that waited behind the read
        return;
    }
    while (c.session.HasReady(now)) {
        const TBytes &bytes = c.session.out.front().bytes;
        m_log.Write('R', bytes.data(), bytes.size(), now);
        Append(c.out, bytes);
        c.session.out.pop_front();
    }
    if (!c.out.empty())
        SendTo(c);
}

// A read returns the bytes the printer has ready, at most the maximum asked
// for, or times out. Replies that came one after another are read together,
// so a reply nobody read (a query sent once without a read) cannot stand
// alone in front of the next one. True when the read was answered.
bool TServer::AnswerRead(TConnection &c, TTime now)
{
    // The printer's output buffer does not belong to a handle: what a closed
    // handle left unread goes to the next handle that reads, also to one
    // that was opened before the old one closed.
    if (c.session.out.empty() && !m_unreadUsbReplies.empty()) {
        c.session.out = std::move(m_unreadUsbReplies);
        m_unreadUsbReplies.clear();
    }
    if (c.readMax > 0 && c.session.HasReady(now)) {
        TBytes payload;
        while (payload.size() < c.readMax && c.session.HasReady(now)) {
            TChunk &chunk = c.session.out.front();
            // The break needs some payload already taken; otherwise a chunk that wants its own
            // transfer could never be read.
            if (chunk.ownTransfer && !payload.empty())
                break;
            // A read may end inside a chunk. With a maximum of 10 and chunks of 6 and 8 bytes, it
            // returns 6 + 4 and leaves 4 for the next read.
            const size_t n = std::min<size_t>(c.readMax - payload.size(), chunk.bytes.size());
            payload.insert(payload.end(), chunk.bytes.begin(), chunk.bytes.begin() + long(n));
            chunk.bytes.erase(chunk.bytes.begin(), chunk.bytes.begin() + long(n));
            chunk.ownTransfer = false;   // what is left continues this transfer
            if (chunk.bytes.empty())
                c.session.out.pop_front();
        }
        m_log.Write('R', payload.data(), payload.size(), now);
        c.readPending = false;
        Respond(c, kOk, payload);
        return true;
    }
    // A maximum of 0 succeeds at once with no data. A timeout of 0 makes the deadline equal to
    // now, so that read never waits.
    if (c.readMax == 0 || now >= c.readDeadline) {
        c.readPending = false;
        Respond(c, c.readMax == 0 ? kOk : kTimeout, TBytes());
        return true;
    }
    return false;
}

// Every answer has a status byte, a four-byte length with the low byte first, and the payload. A
// timeout is 01 00 00 00 00.
void TServer::Respond(TConnection &c, uint8_t status, const TBytes &payload)
{
    c.out.push_back(status);
    AppendLe32(c.out, uint32_t(payload.size()));
    Append(c.out, payload);
}

void TServer::SendTo(TConnection &c)
{
    while (!c.out.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            // A full socket is no failure: the rest stays in the out buffer until poll reports
            // POLLOUT.
            if (errno != EAGAIN && errno != EINTR)
                c.dead = true;
            return;
        }
        c.out.erase(c.out.begin(), c.out.begin() + n);
    }
    // Reached only when everything has been sent, so a last answer is not cut off.
    if (c.closeAfterFlush)
        c.dead = true;
}

int TServer::PollTimeout(TTime now) const
{
    TTime next = now + std::chrono::seconds(1);
    for (const auto &c : m_connections) {
        if (c->vusb && c->readPending)
            next = std::min(next, c->readDeadline);
        // A vusb reply nobody is reading is left out. Once ready, it would make the timeout 0 on
        // every pass and keep the loop spinning.
        if ((!c->vusb || c->readPending) && !c->session.out.empty())
            next = std::min(next, c->session.out.front().readyAt);
    }
    if (auto event = m_printer.NextEvent())
        next = std::min(next, *event);
    if (next <= now)
        return 0;
    const auto ms = std::chrono::duration_cast<std::chrono::microseconds>(next - now).count();
    // Rounded up, so 1200 microseconds wait 2 ms. Rounding down would wake the loop before the
    // event is due.
    return int((ms + 999) / 1000);
}

void TServer::CloseDead(TTime now)
{
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if ((*it)->dead) {
            // The printer ends the session first, so replies it still adds are among those saved
            // for the next vusb handle. They are copied out before the erase destroys the session.
            m_printer.Close((*it)->session, now);
            if ((*it)->vusb) {
                auto &out = (*it)->session.out;
                m_unreadUsbReplies.insert(m_unreadUsbReplies.end(), out.begin(), out.end());
            }
            close((*it)->fd);
            it = m_connections.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace emu
