// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

// The port-access library (libzid_ir.so), loaded with dlopen at first use:
// PRINTER_SETTINGS_PORTLIB, then beside the executable, then the install
// lib dir. When it is missing there are no USB printers and opens fail
// (one trace message).
namespace PortLibrary {

constexpr int kErrorTimeout = 1460;   // last-error code of a read time-out

bool Available();
int USBPrintRefresh();
void GetUSBPrintFileName(int index, QString &devicePath);
void GetUSBHWID(int index, QString &portName, QString &deviceId);
int OpenPrinterUSBPort(int number);              // index + 1; -1 on failure
int WritePort(int handle, const unsigned char *data, int length, int timeoutMs);  // count or -2
// lastError: 0 success, kErrorTimeout when the time-out ran out, else errno.
int ReadPort(int handle, unsigned char *buffer, int capacity, int timeoutMs, int &lastError);
void CloseUSBPort(int handle);
// The port status of the printer with that device path, asked of the
// library (the only way for printers it reaches through libusb).
// `offered` is false when the library lacks the function.
bool GetUSBPortStatus(const QString &devicePath, unsigned char &status, bool &offered);

// Why the last open, write, read or status query of a USB printer failed,
// as the port library's errno told it, so that the layers above can say
// "busy" or "unplugged" rather than "did not answer". Process-wide: an
// open or a status query starts afresh; the faults of the exchange that
// follows stay until the next one.
enum class TPortFault {
    None,
    Busy,       // another program has the printer (CUPS printing: usblp node open, interface claimed)
    Gone,       // the printer went away (unplugged, switched off)
    Denied,     // no permission to open the device node
};
TPortFault LastFault();
TPortFault FaultOfErrno(int error);

// Tests: forget the loaded library so the next call loads again.
void ResetForTests();

} // namespace PortLibrary
