// SPDX-License-Identifier: Apache-2.0
#pragma once

// Which model a printer is and which scheme serves it. A printer tells its
// model in the MDL field of its IEEE 1284 device ID (read over the port for
// USB and virtual USB printers); a queue names a model in its make and model
// (the driver name). Before the program writes anything it compares the
// printer's model with the model the loaded scheme was written for: the
// settings of one model sent to another change other items than the user
// chose.
//
//     const TPrinterIdentity id = PrinterModel::Identify(queue);
//     QString scheme, why;
//     if (!PrinterModel::ResolveSchemeFile(id, scheme, why)) ...   // why: one plain error
//     const TModelCheck check = PrinterModel::Check(id, settings);
//     if (!check.Matches()) ... MismatchText(queue, check) ...

#include "base/SchemeTypes.h"

#include <QString>
#include <QStringList>

struct TPrinterIdentity
{
    QString QueueName;
    bool bQueueFound = false;   // the spooler knows the queue
    QString PortName;           // the queue's device URI
    QString DriverName;         // the queue's make and model
    QString DeviceId;           // the printer's IEEE 1284 device ID; empty when none was read
    QString DeviceModel;        // its MDL field
};

struct TModelCheck
{
    QString PrinterModel;    // empty when neither the printer nor the queue names one
    QString SchemeModel;     // empty when the scheme names none
    QString OwnSchemeFile;   // the installed scheme of the printer's model; empty when none

    // True unless both models are known and differ.
    bool Matches() const;
};

namespace PrinterModel {

// The model part of a make and model, as the scheme path takes it: the text
// after the first blank ("Quillory IJ-700" -> "IJ-700"), the whole text when
// it has none.
QString ModelOfDriverName(const QString &driverName);
// The model a scheme is written for: its PrinterName's model part.
QString ModelOfScheme(const TTagSections &settings);

// Device ID of the attached USB printer whose port name is `port`; false
// when no attached printer has that port.
bool DeviceIdOfPort(const QString &port, QString &deviceId);
// The queue as the spooler gives it and the model its printer reports.
TPrinterIdentity Identify(const QString &queueName);
// The printer's model: the device's MDL when it told one, else the queue's.
QString ModelOf(const TPrinterIdentity &id);

// The installed scheme file of a model (driver folder, "/3/", model,
// "_Settings.Dat"); empty when it is not installed.
QString InstalledSchemeOf(const QString &model);
// Models with an installed scheme, sorted.
QStringList InstalledModels();

// The scheme of the queue: the one its driver name leads to when that is
// installed; else the one of the model its printer reports. False when the
// queue is unknown (`why` empty: the spooler's own failure path follows) or
// when neither names an installed scheme (`why`: the queue, what it
// reported, the scheme folder and the installed models).
bool ResolveSchemeFile(const TPrinterIdentity &id, QString &schemeFile, QString &why);

// The PPD that gives a queue of `model` the maintenance commands of the
// desktop (head cleaning, nozzle check, ink levels): the driver the spooler
// lists for "Quillory MODEL", else the name the models' PPDs are installed
// under ("quillory-ij-700.ppd").
QString PpdOf(const QString &model);
// For a queue whose driver leads to no scheme (a raw queue, a generic
// driver) while its printer reports a model that has one: what CUPS does
// with a command job on it and the PPD to give it. Empty otherwise.
QString ForeignDriverNote(const TPrinterIdentity &id);

// The printer's model against the scheme's.
TModelCheck Check(const TPrinterIdentity &id, const TTagSections &scheme);
// The refusal: both models named, nothing written, and the printer's own
// scheme offered when one is installed.
QString MismatchText(const QString &queueName, const TModelCheck &check);

} // namespace PrinterModel
