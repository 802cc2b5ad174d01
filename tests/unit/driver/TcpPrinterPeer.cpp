// SPDX-License-Identifier: Apache-2.0
#include "TcpPrinterPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Listens on a loopback port chosen by the system, reads the number back for the test and then
// runs Serve on the thread of m_server. Listening starts before the thread does, so a client may
// connect as soon as the constructor returns. If setup fails, m_port stays 0 and no thread runs.
// The received bytes are shared with the test under m_mutex, and each wait also polls StopFd() so
// that the destructor can end it.
TTcpPrinterPeer::TTcpPrinterPeer(int expectedRequestBytes, const QByteArray &reply)
{
    if (!m_server.HasPipe())
        return;
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || ::listen(m_listenFd, 1) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_server.Start([this, expectedRequestBytes, reply] { Serve(expectedRequestBytes, reply); });
}

TTcpPrinterPeer::~TTcpPrinterPeer()
{
    // The thread may still be polling the listening socket, so it has to stop before the
    // descriptor is closed.
    m_server.Stop();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

QByteArray TTcpPrinterPeer::Received() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_received;
}

void TTcpPrinterPeer::Serve(int expected, QByteArray reply)
{
    pollfd accepting[2] = {{m_listenFd, POLLIN, 0}, {m_server.StopFd(), POLLIN, 0}};
    if (::poll(accepting, 2, -1) <= 0 || accepting[1].revents)
        return;
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    char buffer[4096];
    bool replied = false;
    for (;;) {
        // Received() takes the mutex itself, so it must not be held here; the guard below ends
        // with each pass.
        if (!replied && Received().size() >= expected) {
            // Without MSG_NOSIGNAL, a client that has already hung up would end the test process
            // with SIGPIPE.
            if (!reply.isEmpty())
                ::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
            replied = true;
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_server.StopFd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0 || fds[1].revents)
            break;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        std::lock_guard<std::mutex> guard(m_mutex);
        m_received.append(buffer, int(n));
    }
    ::close(fd);
}
