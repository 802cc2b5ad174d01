// SPDX-License-Identifier: Apache-2.0
#ifndef ZID_IR_H
#define ZID_IR_H

/* The port-access library: raw access to USB printers (usblp devices,
 * printers reached through libusb, and virtual devices). Handles are file
 * descriptors. */

#if defined(__GNUC__)
#define ZID_IR_EXPORT __attribute__((visibility("default")))
#else
#define ZID_IR_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Fixes the order of the attached USB printers; returns their number. */
ZID_IR_EXPORT int USBPrintRefresh(void);
/* Device path of printer `index` (0-based) into buffer (NUL-terminated);
 * *size holds the buffer size. */
ZID_IR_EXPORT int GetUSBPrintFileName(int index, char *buffer, int *size);
/* Port name (a CUPS device URI) and IEEE 1284 device ID of printer `index`. */
ZID_IR_EXPORT int GetUSBHWID(int index, char *port, int portSize, char *deviceId, int deviceIdSize);
/* Opens printer `number` (= index + 1); returns a handle or -1. */
ZID_IR_EXPORT int OpenPrinterUSBPort(int number);
/* Returns the bytes written, or -2 on failure. */
ZID_IR_EXPORT int WritePort(int handle, const unsigned char *data, int length, int timeoutMs);
/* Returns the bytes read; errno is 0 on success and ETIMEDOUT when the
 * time-out ran out. */
ZID_IR_EXPORT int ReadPort(int handle, unsigned char *buffer, int capacity, int timeoutMs);
ZID_IR_EXPORT int CloseUSBPort(int handle);
/* Beyond the seven: the one-byte port status (GET_PORT_STATUS) of the
 * printer with that device path, as GetUSBPrintFileName gives it; 1 on
 * success, 0 on failure. Printers reached through libusb have no device file
 * that answers the status request, so the library asks for them. */
ZID_IR_EXPORT int GetUSBPortStatus(const char *devicePath, unsigned char *status);

#ifdef __cplusplus
}
#endif

#endif
