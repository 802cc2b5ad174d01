#pragma once

#include "platform/Spooler.h"

// The spooler over CUPS (libcups). The server is the one every CUPS client
// uses: CUPS_SERVER, else the client configuration, else the local socket.
// Each call opens its own short-lived connection, so the class holds no
// state and may be used from any thread.
class TCupsSpooler : public ISpooler
{
public:
    bool PrinterExists(const QString &printerName) override;
    bool GetPrinterInfo(const QString &printerName, TPrinterInfo &info) override;
    QVector<TQueueInfo> ListPrinters() override;
    int ActiveJobCount(const QString &printerName, int limit = 10) override;
    bool SendRawJob(const QString &printerName, const QString &documentName,
                    const QByteArray &data) override;
    QString DriverDirectory() override;

    // True when CUPS could name a queue so: 1 to 127 bytes of UTF-8, no
    // blanks or control characters, none of / \ ? ' " #. Other names are
    // refused before anything is sent, so they can never address some other
    // resource of the server (or, when empty, the default printer).
    static bool IsValidQueueName(const QString &printerName);
};
