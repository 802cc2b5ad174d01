// SPDX-License-Identifier: Apache-2.0
#include "comm/DriverChannel.h"

#include "comm/DriverBlock.h"
#include "comm/ExchangeHold.h"
#include "comm/ReplyRule.h"
#include "platform/FileLock.h"
#include "platform/PrinterDriver.h"
#include "platform/SharedMemory.h"
#include "platform/Spooler.h"
#include "platform/Trace.h"
#include "platform/WorkFolder.h"

#include <atomic>

#include <algorithm>
#include <unistd.h>

namespace {

thread_local uint32_t t_lastError = 0;

constexpr int kTriggerValueSize = 4;

// How long an exchange waits for the channel while another one of the same
// login session has it: a few exchanges, each bounded by the driver's reply
// time-out of 3 s.
std::atomic<int> g_lockWaitMs{10000};
const char kTimeDataName[] = "TimeData";
// How long the driver waits for a reply; a reply that did not come within
// it may still come within as long again.
constexpr int kDriverReplyTimeoutMs = 3000;

// Reply length the driver left, kept within the caller's capacity and the
// block.
int ReplyLengthWithin(const unsigned char *block, int capacity)
{
    const uint32_t length = DriverBlock::ReadU32(block, DriverBlock::kOffsetReply);
    return int(std::min<uint32_t>(length, uint32_t(std::min(capacity, DriverBlock::kMaxData))));
}

// The block that the "TimeData" calls create once per run. It serves no
// exchange, so its name is removed at once and nothing stays behind.
bool EnsureTimeDataBlock()
{
    static TSharedMemoryBlock block;
    if (block.IsOpen())
        return true;
    const QString name = QStringLiteral("/Session_%1_TimeData").arg(long(::getsid(0)));
    const bool created = block.Create(name, DriverBlock::kSize);
    TSharedMemoryBlock::Remove(name);
    return created;
}

// The session's block serves one exchange at a time: the lock is held from
// writing the request to copying the reply, so that two processes of one
// login session never read each other's replies or send each other's
// frames to the wrong printer.
bool LockChannel(TFileLock &lock, const QString &blockName)
{
    QString base;
    if (!WorkFolder::PrivateBase(base))
        return false;
    QString file = blockName;
    file.replace(QLatin1Char('/'), QString());
    return lock.Acquire(base + QLatin1Char('/') + file + QStringLiteral(".lock"), g_lockWaitMs.load());
}

} // namespace

void SetDriverChannelLockWait(int milliseconds)
{
    g_lockWaitMs.store(milliseconds);
}

bool DriverExchange(const QString &printerName, const QByteArray &request, int &replyLength,
                    QByteArray &reply)
{
    if (replyLength < 0 || !Spooler().PrinterExists(printerName))
        return false;
    const QByteArray command = request;   // callers may pass one buffer as request and reply
    const QString name = DriverBlock::ObjectNameOfThisSession();
    TPrinterInfo info;
    TExchangeHold hold;
    if (!Spooler().GetPrinterInfo(printerName, info) || !hold.Enter(info.PortName)) {
        t_lastError = PrinterData::Busy;
        return false;
    }
    TFileLock channel;
    if (!LockChannel(channel, name)) {
        PS_TRACE("DriverExchange: the channel %s stayed busy", qUtf8Printable(name));
        t_lastError = PrinterData::Busy;
        return false;
    }
    TSharedMemoryBlock block;
    if (!block.Create(name, DriverBlock::kSize)) {
        PS_TRACE("DriverExchange: the request block %s is not available", qUtf8Printable(name));
        return false;
    }
    const int capacity = replyLength;
    if (!DriverBlock::FillRequest(block.Data(), printerName, request, uint32_t(capacity))) {
        block.Close();
        TSharedMemoryBlock::Remove(name);
        return false;
    }

    QByteArray value;
    const uint32_t code = Spooler().GetPrinterData(printerName, name, kTriggerValueSize, value);
    replyLength = ReplyLengthWithin(block.Data(), capacity);
    reply = QByteArray(reinterpret_cast<const char *>(block.Data() + DriverBlock::kOffsetData),
                       replyLength);
    bool ok = code == PrinterData::Success && (value.isEmpty() || value.at(0) != 0);
    if (ok && capacity > 0 && !ReplyRule::Answers(command, reply)) {
        // Whatever driver answered: bytes that do not answer this command
        // are a failed read, never a value.
        PS_TRACE("DriverExchange: the %d bytes returned do not answer the command", replyLength);
        ok = false;
    }
    if (!ok && capacity > 0)
        hold.ReplyMissed(kDriverReplyTimeoutMs);

    block.Close();
    TSharedMemoryBlock::Remove(name);
    t_lastError = code;
    return ok;
}

bool SetDriverTimeData(const QString &printerName, const QByteArray &utf16Bytes)
{
    if (!Spooler().PrinterExists(printerName) || !EnsureTimeDataBlock())
        return false;
    const uint32_t code = Spooler().SetPrinterData(printerName, kTimeDataName, utf16Bytes);
    t_lastError = code;
    return code == PrinterData::Success;
}

bool GetDriverTimeData(const QString &printerName, QByteArray &buffer, int capacity)
{
    if (!Spooler().PrinterExists(printerName) || !EnsureTimeDataBlock())
        return false;
    QByteArray data;
    const uint32_t code = Spooler().GetPrinterData(printerName, kTimeDataName, capacity, data);
    t_lastError = code;
    if (code != PrinterData::Success)
        return false;
    buffer = data;
    return true;
}

bool PrintRawJob(const QString &printerName, const QByteArray &bytes)
{
    if (!Spooler().PrinterExists(printerName))
        return false;
    // A job the spooler refused is a failure the caller must hear of: the
    // nozzle check would otherwise report a print that never happened.
    return Spooler().SendRawJob(printerName, QStringLiteral("Print test"), bytes);
}

uint32_t DriverLastError()
{
    return t_lastError;
}
