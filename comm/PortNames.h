// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

// The one USB test of the system: a port is a USB port when its name
// contains "USB" (Windows-style names such as USB001) or its URI scheme is
// usb or vusb (CUPS device URIs of USB and virtual USB printers).
bool IsUSBPortName(const QString &portName);

// Whether a queue's device URI names the printer of a listed port name, as
// CUPS's usb backend means to match them: equal, or equal once a part that
// only one of the two has is left out ("serial=..." or "interface=N"; a
// "?serial=?" stands for no serial number).
bool UsbPortNamesMatch(const QString &queueUri, const QString &portName);
