// SPDX-License-Identifier: Apache-2.0
#pragma once

// TRWPrinter: one command exchange with a USB printer on a worker thread,
// so that the window stays responsive while the printer is slow. It writes
// one command, optionally waits and reads the reply into its own buffer,
// keeps the read statistics of the run in the per-printer INI, and after a
// failed exchange may switch the scheme to its short time-out.
//
// The creator owns the worker: it sets the parameters, starts it, waits for
// the end (RunAndWait keeps the user interface alive meanwhile), reads
// m_bResult, takes the reply with GetData and frees it. While the creator
// waits, only the worker touches the statistics and the scheme flag.

#include "base/SchemeTypes.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <cstdint>

class TRWPrinter : public QThread
{
    Q_OBJECT

public:
    static constexpr int kBufferSize = 32768;

    // `settings` are the scheme's global settings: ReadOnLastFail is read
    // and AffirmReadDisable may be switched on. They must outlive the worker.
    explicit TRWPrinter(TTagSections &settings, QObject *parent = nullptr);

    void SetParameters(int iUSBPrinter, const QString &strWriteHex, bool bReadData, int iTimeOut,
                       int iLeastByte, bool bResetFirst, uint32_t dwReadWait, uint32_t dwReadData);

    // The exchange itself (the thread body; tests may call it directly).
    void Execute();

    // Hands the received bytes over: all of them, or with `bFromFrame` from
    // the first 1B 1D 1E on. False (nBuf 0) when more bytes were received
    // than nBufMax + 1, or when the frame start is missing.
    bool GetData(QByteArray &pBuf, int nBufMax, bool bFromFrame, int &nBuf) const;

    // Starts the thread and returns when it has ended; a user-interface
    // thread keeps processing its events meanwhile and wakes on the end.
    void RunAndWait();

    bool m_bResult = false;
    bool m_bResetFirst = false;
    uint32_t m_dwReadWait = 0;

protected:
    void run() override;

private:
    bool OpenPort(int &handle);
    void Drain(int handle);
    void ReadAwayWaiting(int handle);
    bool WriteCommand(int handle);
    bool FirstRead(int handle);
    void ContinuationReads(int handle);
    void SaveStatistics();
    void AfterExchange();
    int ReadCapacity() const;

    TTagSections &m_Settings;
    int m_iUSBPrinter = 0;
    QString m_strWriteHex;
    QByteArray m_pBuf;
    unsigned char m_Buf[kBufferSize] = {};
    int m_iTimeOut = 0;
    int m_iLeastByte = 0;
    int m_iLastRead = 0;
    int m_nRet = 0;
    bool m_bReadData = false;
    bool m_bMultiReadRetry = false;
    uint32_t m_dwReadData = 0;
};
