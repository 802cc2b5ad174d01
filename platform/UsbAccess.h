// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

// USB printers this user may not open: the device node of the first USB
// device with a printer-class interface (from sysfs) whose usblp node or
// usbfs node refuses read and write access; empty when there is none.
QString DeniedUsbPrinterNode();

// The text that says what to do about such a printer.
QString UsbAccessAdvice(const QString &node);

// A printer this user may not open is missing from the list (libusb) or
// refuses the open (usblp): the reason is told on standard error (once per
// process), not left as a bare failure.
void WarnIfUsbAccessDenied();
