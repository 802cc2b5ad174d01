// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printer as a CUPS filter reaches it. The backend holds the device, so
// the filter writes to its standard output (the backend passes the bytes
// on), reads the printer's replies from CUPS's back-channel and asks the
// backend over the side-channel for the device ID and the printer's state.
// The function layer sees the job's queue through a spooler of its own
// (TFilterSpooler) and the printer through the stand-in driver's channel
// (TBackChannel), so the commands run the same code as the windows.

#include "driver/DeviceTransport.h"
#include "platform/Spooler.h"

#include <QString>

// The job's queue, from the filter's environment (PRINTER, DEVICE_URI) and
// the make and model of its PPD. The running command job is not counted as
// a queued job; a raw job (the nozzle-check page) goes to standard output.
class TFilterSpooler : public ISpooler
{
public:
    TFilterSpooler(const QString &queue, const QString &deviceUri, const QString &makeAndModel);

    bool PrinterExists(const QString &printerName) override;
    bool GetPrinterInfo(const QString &printerName, TPrinterInfo &info) override;
    int ActiveJobCount(const QString &printerName, int limit) override;
    bool SendRawJob(const QString &printerName, const QString &documentName,
                    const QByteArray &data) override;
    QString DriverDirectory() override;

private:
    QString m_Queue;
    TPrinterInfo m_Info;
};

// Writes to standard output, reads the back-channel (the stand-in driver
// reads away what the printer sent unasked before each write).
class TBackChannel : public DeviceTransport::IChannel
{
public:
    bool WriteAll(const QByteArray &data) override;
    int Read(char *buffer, int capacity, int timeoutMs, bool &more) override;
};

// Writes bytes to standard output and flushes them; false when it failed.
bool WriteToPrinter(const QByteArray &data);
// Bytes written to standard output so far (to the backend, so to the
// printer).
qint64 BytesWrittenToPrinter();

namespace SideChannel {

enum class TState { Unknown, OnLine, OffLine, Busy };

// The device ID the backend reads from the printer; false when it has none.
bool DeviceId(QString &deviceId);
// The printer's state as the backend reports it.
TState State();

} // namespace SideChannel

// *NickName of a PPD file (the queue's make and model); empty when none.
QString PpdNickName(const QString &ppdPath);
