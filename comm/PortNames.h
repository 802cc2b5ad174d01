#pragma once

#include <QString>

// The one USB test of the system: a port is a USB port when its name
// contains "USB" (Windows-style names such as USB001) or its URI scheme is
// usb or vusb (CUPS device URIs of USB and virtual USB printers).
bool IsUSBPortName(const QString &portName);
