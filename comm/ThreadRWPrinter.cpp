// SPDX-License-Identifier: Apache-2.0
#include "comm/ThreadRWPrinter.h"

#include "base/AppState.h"
#include "comm/ExchangeWait.h"
#include "comm/HexString.h"
#include "comm/PortLibrary.h"
#include "comm/ReadStatistics.h"
#include "comm/ReplyDecoding.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "platform/UsbAccess.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kWriteTimeoutMs = 2000;
constexpr int kDrainReadSize = TRWPrinter::kBufferSize - 1;
constexpr int kContinuationTimeoutMs = 100;
constexpr int kReadAwayWaitMs = 10;
constexpr int kDrainLimit = 1 << 20;

} // namespace

TRWPrinter::TRWPrinter(TTagSections &settings, QObject *parent)
    : QThread(parent), m_Settings(settings)
{
}

void TRWPrinter::SetParameters(int iUSBPrinter, const QString &strWriteHex, bool bReadData,
                               int iTimeOut, int iLeastByte, bool bResetFirst,
                               uint32_t dwReadWait, uint32_t dwReadData)
{
    m_iUSBPrinter = iUSBPrinter;
    m_strWriteHex = strWriteHex;
    m_bReadData = bReadData;
    m_iTimeOut = iTimeOut;
    m_iLeastByte = iLeastByte;
    m_bResetFirst = bResetFirst;
    m_bMultiReadRetry = bResetFirst;
    m_dwReadWait = dwReadWait;
    m_dwReadData = dwReadData;
    m_pBuf = HexString::CompactToBytes(strWriteHex, false, HexString::InvalidPair::Zero);
}

void TRWPrinter::run()
{
    Execute();
}

void TRWPrinter::Execute()
{
    PS_TRACE("TRWPrinter.Execute");
    m_bResult = false;
    ReadStatistics::LoadOnce();
    g_bLastReadOK = true;

    int handle = -1;
    if (OpenPort(handle)) {
        if (m_bResetFirst)
            Drain(handle);
        else if (!m_pBuf.isEmpty())
            ReadAwayWaiting(handle);
        if (WriteCommand(handle) && FirstRead(handle) && m_bMultiReadRetry)
            ContinuationReads(handle);
        m_strWriteHex.clear();
        SaveStatistics();
        PortLibrary::CloseUSBPort(handle);
    }
    AfterExchange();
    PS_TRACE("TRWPrinter.Execute");
}

bool TRWPrinter::OpenPort(int &handle)
{
    handle = PortLibrary::OpenPrinterUSBPort(m_iUSBPrinter + 1);
    if (handle == -1) {
        PS_TRACE("OpenPrinterUSBPort(%d) Fail !", m_iUSBPrinter + 1);
        WarnIfUsbAccessDenied();
        return false;
    }
    return true;
}

// Reads away whatever the printer still has to say from an earlier command.
// Our port library keeps no I/O pending between calls, so the cancel step
// always succeeds.
void TRWPrinter::Drain(int handle)
{
    PS_TRACE("指定了操作之前多次讀取！");
    m_bResult = true;
    int lastError = 0;
    for (int i = 0; i < 5; ++i)
        m_nRet = PortLibrary::ReadPort(handle, m_Buf, kDrainReadSize, 10, lastError);
    m_nRet = PortLibrary::ReadPort(handle, m_Buf, kDrainReadSize, 20, lastError);
    Clock::Sleep(20);
}

// Before every command: what the printer still has to say from an earlier
// command (a late reply, another program's) is read away, so that it
// cannot pass for this command's reply. A pure read keeps it: that is what
// it reads.
void TRWPrinter::ReadAwayWaiting(int handle)
{
    int lastError = 0;
    for (int total = 0; total < kDrainLimit;) {
        const int n = PortLibrary::ReadPort(handle, m_Buf, kDrainReadSize, kReadAwayWaitMs, lastError);
        if (n <= 0 || lastError != 0)
            break;
        total += n;
        PS_TRACE("%d waiting bytes read away before the command", n);
    }
}

// True when the exchange goes on to read.
bool TRWPrinter::WriteCommand(int handle)
{
    const int len = int(m_pBuf.size());
    if (len > 0) {
        PS_TRACE("準備寫入打印機的數據：%s", qUtf8Printable(m_strWriteHex));
        m_nRet = PortLibrary::WritePort(handle, reinterpret_cast<const unsigned char *>(m_pBuf.constData()),
                                        len, kWriteTimeoutMs);
        if (m_nRet != len) {
            // A short write fails the exchange as much as an error (-2) does.
            m_bResult = false;
            return false;
        }
    }
    if (!m_bReadData) {
        m_bResult = true;
        return false;
    }
    return true;
}

int TRWPrinter::ReadCapacity() const
{
    const int free = kBufferSize - m_nRet;
    return int(std::min<uint32_t>(m_dwReadData, uint32_t(std::max(free, 0))));
}

// True when the first read delivered.
bool TRWPrinter::FirstRead(int handle)
{
    PS_TRACE("準備讀取打印機數據。");
    ++g_iReadCount;
    Clock::Sleep(m_dwReadWait);
    const uint64_t t0 = Clock::TickCount();
    m_nRet = 0;
    int lastError = 0;
    const int n = PortLibrary::ReadPort(handle, m_Buf, ReadCapacity(), m_iTimeOut, lastError);
    m_iLastRead = m_nRet = std::max(n, 0);
    const uint64_t elapsed = Clock::TickCount() - t0;
    if (lastError != 0 || n < 0) {
        m_bResult = false;
        if (lastError == PortLibrary::kErrorTimeout || elapsed >= uint64_t(std::max(m_iTimeOut, 0)))
            PS_TRACE("出錯了，讀取打印機超時！（%d ms），Wait = %d", int(elapsed), m_iTimeOut);
        return false;
    }
    PS_TRACE("程序讀取打印機數據成功，返回%d字節。", m_nRet);
    m_bResult = m_nRet >= m_iLeastByte;
    return true;
}

// Keeps reading until the printer stays silent for a moment. When the
// receive buffer is full the reading stops; what arrived so far counts.
void TRWPrinter::ContinuationReads(int handle)
{
    int lastError = 0;
    do {
        const int capacity = ReadCapacity();
        if (capacity <= 0)
            break;
        PS_TRACE("程序指定了讀取打印機所有數據，準備繼續讀取。");
        const int k = PortLibrary::ReadPort(handle, m_Buf + m_nRet, capacity,
                                            kContinuationTimeoutMs, lastError);
        m_nRet += std::clamp(k, 0, capacity);
        if (lastError == 0)
            m_iLastRead = k;
    } while (lastError == 0);
    m_bResult = m_nRet >= m_iLeastByte;
}

void TRWPrinter::SaveStatistics()
{
    ReadStatistics::Save(m_bResult);
}

void TRWPrinter::AfterExchange()
{
    g_bLastReadOK = m_bResult;
    if (!m_bResult && m_Settings.ReadOnLastFail == 0 && g_iReadCount >= 1)
        m_Settings.AffirmReadDisable = true;
}

bool TRWPrinter::GetData(QByteArray &pBuf, int nBufMax, bool bFromFrame, int &nBuf) const
{
    if (m_nRet > nBufMax + 1) {
        nBuf = 0;
        return false;
    }
    const auto *received = reinterpret_cast<const char *>(m_Buf);
    if (!bFromFrame) {
        nBuf = m_nRet;
        pBuf = QByteArray(received, m_nRet);
        return true;
    }
    static const unsigned char kFrameStart[] = {0x1B, 0x1D, 0x1E};
    const int p = Reply::FindMem(kFrameStart, m_Buf, 3, m_nRet);
    if (p < 0) {
        nBuf = 0;
        return false;
    }
    nBuf = m_nRet - p;
    pBuf = QByteArray(received + p, nBuf);
    return true;
}

void TRWPrinter::RunAndWait()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        start();
        wait();
        return;
    }
    QEventLoop loop;
    connect(this, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // The windows take no input while the loop below runs.
    const std::unique_ptr<ExchangeWait::IScope> held = ExchangeWait::Begin();
    start();
    if (!isFinished())
        loop.exec();
    wait();
}
