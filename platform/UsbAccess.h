// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>
#include <QStringList>

// USB printers this user may not open: the device nodes (usblp's
// /dev/usb/lpN, then the usbfs node /dev/bus/usb/BBB/DDD) of the first USB
// device with a printer-class interface (from sysfs) none of whose nodes
// opens for read and write; empty when there is none. A printer whose
// usblp node is refused but whose usbfs node opens is reached (through
// libusb) and is not listed.
QStringList DeniedUsbPrinterNodes();

// The text that says what to do about such a printer: each node with its
// owner, group and mode, and the remedy that applies (the lp group for a
// usblp node of that group, the udev rule for the user at the seat).
QString UsbAccessAdvice(const QStringList &nodes);

// A printer this user may not open is missing from the list (libusb) or
// refuses the open (usblp): the reason is told on standard error (once per
// process), not left as a bare failure.
void WarnIfUsbAccessDenied();
