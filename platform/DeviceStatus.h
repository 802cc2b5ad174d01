// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

// The one-byte port status of a USB printer (the printer class
// GET_PORT_STATUS byte), passed on unchanged:
//  - a character device (usblp, /dev/usb/lp*): ioctl LPGETSTATUS, low byte;
//  - a Unix socket (virtual USB printer): one vusb STATUS request.
// False for an empty path, a path that cannot be opened, or a failed request.
bool QueryPortStatus(const QString &devicePath, unsigned char &status);
