// SPDX-License-Identifier: Apache-2.0
// Whether the display the environment names answers: a listening socket
// does, a path with no listener or a display number nobody serves does not.

#include "platform/DisplayProbe.h"
#include "tests/unit/platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

using DisplayProbe::TDisplay;

// A Unix socket listening at `path` while the object lives.
class TListeningSocket
{
public:
    // The path is copied without its terminator; the zeroed address supplies it. The path must
    // therefore be shorter than sun_path, which is not checked here.
    explicit TListeningSocket(const QByteArray &path) : m_Fd(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // Failure is kept in a flag because a constructor has no result, so tests assert
        // Listening() before they rely on the socket.
        m_Listening = bind(m_Fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
                      && listen(m_Fd, 1) == 0;
    }
    // Closing stops the listening but leaves the socket file in place, which the last expectations
    // of the first test depend on.
    ~TListeningSocket() { close(m_Fd); }
    bool Listening() const { return m_Listening; }

private:
    int m_Fd;
    bool m_Listening = false;
};

// A folder for sockets whose path fits into sun_path.
class DisplayProbeTest : public ::testing::Test
{
protected:
    // Removed together with the fixture, including the socket files that closed listeners leave
    // behind.
    QTemporaryDir m_Dir{QStringLiteral("/tmp/ps-display-XXXXXX")};
    QByteArray Path(const char *name) const { return m_Dir.filePath(QLatin1String(name)).toLocal8Bit(); }
};

} // namespace

TEST_F(DisplayProbeTest, SocketsAnswerOnlyWhileSomethingListens)
{
    ASSERT_TRUE(m_Dir.isValid());
    const QByteArray x11 = Path("X7");
    const QByteArray wayland = Path("wayland-7");
    EXPECT_FALSE(DisplayProbe::X11DisplayAnswers(x11 + ":0"));
    EXPECT_FALSE(DisplayProbe::WaylandDisplayAnswers(wayland));
    {
        // Neither object accepts a connection or sends a byte, so a positive answer cannot depend
        // on a protocol reply. The block ends their lives before the final checks.
        TListeningSocket x11Server(x11), waylandServer(wayland);
        ASSERT_TRUE(x11Server.Listening() && waylandServer.Listening());
        EXPECT_TRUE(DisplayProbe::X11DisplayAnswers(x11 + ":0"));
        // The screen number after the dot is not part of the socket path, so ":0.1" reaches the
        // same socket as ":0".
        EXPECT_TRUE(DisplayProbe::X11DisplayAnswers(x11 + ":0.1"));
        EXPECT_TRUE(DisplayProbe::WaylandDisplayAnswers(wayland));
        // A bare Wayland name is looked up in this folder, while the absolute path above needed no
        // such variable.
        TScopedEnvironment runtime("XDG_RUNTIME_DIR", m_Dir.path().toLocal8Bit());
        EXPECT_TRUE(DisplayProbe::WaylandDisplayAnswers("wayland-7"));
    }
    // The socket file is left behind by a server that is gone.
    EXPECT_FALSE(DisplayProbe::X11DisplayAnswers(x11 + ":0"));
    EXPECT_FALSE(DisplayProbe::WaylandDisplayAnswers(wayland));
}

TEST_F(DisplayProbeTest, MalformedOrUnservedX11NamesDoNotAnswer)
{
    // The first five names lack a colon or a usable number. The last three are well formed but
    // name a display nobody serves; by the X convention of port 6000 plus the number, the
    // localhost one would need port 103531, beyond the limit of 65535.
    for (const char *name : {"", ":", "nocolon", ":x", ":-1", ":97531", "unix:97531", "localhost:97531"})
        EXPECT_FALSE(DisplayProbe::X11DisplayAnswers(name)) << name;
}

TEST_F(DisplayProbeTest, ProbeReadsTheEnvironmentAsQtWould)
{
    ASSERT_TRUE(m_Dir.isValid());
    TListeningSocket server(Path("wayland-3"));
    ASSERT_TRUE(server.Listening());
    TScopedEnvironment runtime("XDG_RUNTIME_DIR", m_Dir.path().toLocal8Bit());
    // With no platform chosen, a live Wayland socket outweighs a dead X11 display, so ":97531"
    // with "wayland-3" is Reachable. The same pair under "xcb" is Unreachable, because only
    // DISPLAY counts there. None means that no relevant display is named, as opposed to one that
    // fails to answer.
    const struct
    {
        QByteArray Platform, X11, Wayland;
        TDisplay Expected;
    } cases[] = {
        {{}, {}, {}, TDisplay::None},
        {"offscreen", {}, {}, TDisplay::Reachable},
        {"minimal", ":97531", {}, TDisplay::Reachable},   // not a window system
        {{}, ":97531", {}, TDisplay::Unreachable},
        {"xcb", ":97531", {}, TDisplay::Unreachable},
        {"xcb", {}, {}, TDisplay::None},
        {{}, {}, "wayland-3", TDisplay::Reachable},
        {{}, ":97531", "wayland-3", TDisplay::Reachable},
        {"xcb", ":97531", "wayland-3", TDisplay::Unreachable},   // forced to X11
        {{}, {}, "wayland-97531", TDisplay::Unreachable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(("QT_QPA_PLATFORM=" + c.Platform + " DISPLAY=" + c.X11 + " WAYLAND_DISPLAY=" + c.Wayland)
                         .constData());
        // An empty column is passed as a null byte array, so the helper gets the same argument
        // however the row spells the blank. The three objects must live until Probe() has run,
        // since it takes no arguments.
        TScopedEnvironment platform("QT_QPA_PLATFORM", c.Platform.isEmpty() ? QByteArray() : c.Platform);
        TScopedEnvironment x11("DISPLAY", c.X11.isEmpty() ? QByteArray() : c.X11);
        TScopedEnvironment wayland("WAYLAND_DISPLAY", c.Wayland.isEmpty() ? QByteArray() : c.Wayland);
        EXPECT_EQ(DisplayProbe::Probe(), c.Expected);
    }
}
