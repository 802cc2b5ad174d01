// SPDX-License-Identifier: Apache-2.0
#include "platform/DisplayProbe.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace DisplayProbe {

namespace {

// Connects a Unix stream socket to `path`; `abstractName` uses Linux's
// abstract namespace (X servers listen there as well as in /tmp/.X11-unix).
bool UnixSocketAnswers(const QByteArray &path, bool abstractName)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstractName ? 1 : 0;
    // Counts the leading zero byte of an abstract name and keeps one byte free for the terminator
    // of a file path.
    if (path.isEmpty() || size_t(path.size()) + offset >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
    // A file path is counted with its terminating zero. In an abstract name each counted byte
    // belongs to the name, so an extra zero would address a different socket. For the 17 bytes of
    // "/tmp/.X11-unix/X0" both forms add 18 to the offset of sun_path: 17 + 1 for the terminator,
    // or 1 + 17 for the leading zero.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + size_t(path.size())
                                       + (abstractName ? 0 : 1));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Accepting the connection is the whole test; nothing is sent, so this does not tell whether
    // the server would admit the program as a client.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
    ::close(fd);
    return connected;
}

// A host may resolve to several addresses, IPv4 and IPv6 alike; they are tried in turn until one
// connects. A family for which no socket can be made is skipped.
bool TcpAnswers(const QByteArray &host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return false;
    bool connected = false;
    for (addrinfo *a = found; a && !connected; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        connected = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    freeaddrinfo(found);
    return connected;
}

// An empty value leaves the choice to Qt, so it counts as a window system. Matching by prefix also
// takes in variants such as "wayland-egl".
bool IsWindowSystemPlatform(const QByteArray &platform)
{
    return platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
}

} // namespace

bool X11DisplayAnswers(const QByteArray &display)
{
    // The last colon separates the display number, so a host that itself contains colons stays
    // whole: "::1:0" gives host "::1" and display 0.
    const int colon = display.lastIndexOf(':');
    if (colon < 0)
        return false;
    const QByteArray host = display.left(colon);
    QByteArray number = display.mid(colon + 1);
    // Drops the screen number, which plays no part in the address: "localhost:10.0" leaves display
    // 10, hence TCP port 6010 below.
    const int dot = number.indexOf('.');
    if (dot >= 0)
        number = number.left(dot);
    bool ok = false;
    const int n = number.toInt(&ok);
    // An empty number fails the conversion too, so a lone ":" is refused.
    if (!ok || n < 0)
        return false;
    // A full socket path before the colon (as launchd and some SSH set-ups
    // give it) names the socket itself.
    if (host.startsWith('/'))
        return UnixSocketAnswers(host, false);
    if (host.isEmpty() || host == "unix") {
        const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(n);
        return UnixSocketAnswers(path, false) || UnixSocketAnswers(path, true);
    }
    return TcpAnswers(host, 6000 + n);
}

bool WaylandDisplayAnswers(const QByteArray &display)
{
    if (display.startsWith('/'))
        return UnixSocketAnswers(display, false);
    // A name that is not an absolute path is relative to the runtime directory: "wayland-0" under
    // /run/user/1000 becomes /run/user/1000/wayland-0. Without that directory there is nothing to
    // try.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    return UnixSocketAnswers(runtime + '/' + display, false);
}

TDisplay Probe()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    // Other platforms, such as "offscreen", need no display server, so they pass without a
    // connection attempt.
    if (!IsWindowSystemPlatform(platform))
        return TDisplay::Reachable;
    if (platform.isEmpty() && x11.isEmpty() && wayland.isEmpty())
        return TDisplay::None;
    // Qt takes Wayland when its display answers and the platform is not
    // forced to xcb; either window system answering will do.
    const bool waylandAnswers = !platform.startsWith("xcb") && !wayland.isEmpty()
                                && WaylandDisplayAnswers(wayland);
    // A platform forced to Wayland rules out X11 even if DISPLAY is set, just as xcb rules out
    // Wayland above.
    const bool x11Answers = !platform.startsWith("wayland") && !x11.isEmpty() && X11DisplayAnswers(x11);
    if (waylandAnswers || x11Answers)
        return TDisplay::Reachable;
    // None means that neither variable is set. With xcb forced and only WAYLAND_DISPLAY set,
    // neither probe runs and the answer is Unreachable.
    return x11.isEmpty() && wayland.isEmpty() ? TDisplay::None : TDisplay::Unreachable;
}

// Joins the variables that have a value, for example "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0".
// Unset and empty ones are left out alike, so the text is empty when neither has a value.
QByteArray Describe()
{
    QByteArrayList parts;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            parts << QByteArray(name) + '=' + value;
    }
    return parts.join(", ");
}

} // namespace DisplayProbe
