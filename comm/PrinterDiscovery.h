// SPDX-License-Identifier: Apache-2.0
#pragma once

// From a printer name to files, ports and USB devices. These helpers keep
// no state: each call asks the spooler or the port library afresh. They
// report failure only by their result and never show anything.

#include <QString>
#include <QList>
#include <QStringList>

// Scheme file of the printer's driver: driver directory + "/3/" + the driver
// name after its first blank + "_Settings.Dat". False when the printer
// cannot be queried.
bool GetSchemeFileFromDriver(const QString &printerName, QString &strSchemeFile);
// The same path for a driver name (a queue's make and model).
QString SchemeFileOfDriver(const QString &driverName);

// The printer's port name (the queue's device URI) and whether it is not
// set to work off-line. False, outputs untouched, when it cannot be queried.
bool GetPrinterPort(const QString &printerName, QString &strPort, bool &bOnLine);

// One attached USB printer whose device ID names a model, as the port
// library lists it.
struct TAttachedPrinter
{
    QString Maker;        // MFG of the device ID
    QString Model;        // MDL
    QString Serial;       // SN; empty when it has none
    QString PortName;     // the device URI a queue on it carries
    QString DevicePath;
};

// Every attached USB printer whose device ID names a model, in the port
// library's order.
QList<TAttachedPrinter> ListAttachedPrinters();

// Appends manufacturer + model + separator + port name of every attached USB
// printer whose device ID names a model to `display`, and its device path to
// `devicePaths`. Returns the number of entries in `display` afterwards.
int ListUSBPrinters(QStringList &display, QStringList &devicePaths, const QString &separator);

// Value of a four-character key such as "MDL:" in an IEEE 1284 device ID:
// at most 50 characters after the key, cut before the first ";" among them
// (empty when there is none). False when the key does not occur.
bool GetDeviceIdValue(const QString &deviceId, const QString &key, QString &value);

// The model and the maker of a device ID: MDL and MFG as GetDeviceIdValue
// reads them, else the long keys MODEL and MANUFACTURER that some printers
// send instead (CUPS reads both). False when neither key occurs.
bool GetDeviceIdModel(const QString &deviceId, QString &value);
bool GetDeviceIdMaker(const QString &deviceId, QString &value);

// Index, in the port library's order, of the attached USB printer on that
// port (exact match; the last of several), or -1.
int FindUSBPrinterIndexByPort(const QString &portName);

// The port name of the attached USB printer at `index` (the port
// library's order); empty when there is none.
QString USBPortNameOfIndex(int index);

// Local port choice from the port setting: tokens split at commas and
// blanks (double quotes group); "_USB" adds every USB printer (display
// "MFG MDL - port", file: device path); other "_" tokens are ignored; any
// other token goes to both lists unchanged when the port exists on this
// machine (LPTn, COMn and /dev paths only when their device file is
// there; names the raw writes refuse never). Returns the number of port
// files, or -1 when a list is missing.
int BuildLocalPortList(const QString &portSetting, QStringList *display, QStringList *portFiles);

