// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "platform/Spooler.h"

// The spooler over CUPS (libcups). The server is the one every CUPS client
// uses: CUPS_SERVER, else the client configuration, else the local socket.
// Each call opens its own short-lived connection, so the class holds no
// state and may be used from any thread; only while a TCupsStartupAnswers
// lives are connection and queue records shared (see there).
class TCupsSpooler : public ISpooler
{
public:
    bool PrinterExists(const QString &printerName) override;
    bool GetPrinterInfo(const QString &printerName, TPrinterInfo &info) override;
    // Queues with state, state reasons and markers (CUPS-Get-Printers).
    QVector<TQueueInfo> ListPrinters() override;
    QString DriverForModel(const QString &makeAndModel) override;
    TSpoolerResult AddQueue(const TNewQueue &queue) override;
    bool Reachable() override;
    int ActiveJobCount(const QString &printerName, int limit = 10) override;
    bool SendRawJob(const QString &printerName, const QString &documentName,
                    const QByteArray &data) override;
    bool SendCommandJob(const QString &printerName, const QStringList &commands) override;
    QString DriverDirectory() override;

    // True when CUPS could name a queue so: 1 to 127 bytes of UTF-8, no
    // blanks or control characters, none of / \ ? ' " #. Other names are
    // refused before anything is sent, so they can never address some other
    // resource of the server (or, when empty, the default printer).
    static bool IsValidQueueName(const QString &printerName);

private:
    // One job of one document in `format`; cancelled again when CUPS did
    // not take every byte.
    bool SendDocument(const QString &printerName, const QString &documentName, const char *format,
                      const QByteArray &data);
};

// The start-up of the program asks about its one queue four times within
// milliseconds (driver, open printer, queued jobs, port). While an object
// of this class lives, the spooler keeps one connection for all its
// questions and asks the server once for each queue's record (device,
// driver, state); later questions about that queue get the same answer.
// A queue the server does not know is asked about again. Meant for the
// start-up only: a window that stays open must see a queue that is paused
// meanwhile, so the object ends before the event loop runs.
class TCupsStartupAnswers
{
public:
    TCupsStartupAnswers();
    ~TCupsStartupAnswers();
    TCupsStartupAnswers(const TCupsStartupAnswers &) = delete;
    TCupsStartupAnswers &operator=(const TCupsStartupAnswers &) = delete;

    // Stops sharing now (the destructor does it otherwise).
    void End();

private:
    bool m_Active = false;
};
