// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>

// Whether the window system the environment names can be reached, asked
// before any application object exists: Qt's xcb and wayland platforms end
// the process (abort) when their display is gone, as with a DISPLAY left
// over from a closed session or an SSH connection that ended.
namespace DisplayProbe {

enum class TDisplay {
    None,          // no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM
    Reachable,     // a server answers, or QT_QPA_PLATFORM names another platform
    Unreachable    // named, but nothing listens there
};

TDisplay Probe();

// The display the environment names, for messages ("DISPLAY=:5").
QByteArray Describe();

// An X11 display name (":0", ":0.0", "unix:1", "host:2", "/path/socket:0")
// reached by connecting to its socket; a Wayland display by its socket in
// XDG_RUNTIME_DIR (or an absolute path).
bool X11DisplayAnswers(const QByteArray &display);
bool WaylandDisplayAnswers(const QByteArray &display);

} // namespace DisplayProbe
