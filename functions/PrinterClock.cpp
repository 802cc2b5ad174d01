// SPDX-License-Identifier: Apache-2.0
#include "functions/PrinterClock.h"


#include <ctime>
#include <limits>

namespace PrinterClock {

namespace {

// Reads and sets the printer's clock through frames handed to the caller's exchange object. On a
// read, one buffer carries the query out and the reply back, and the time is decoded from four of
// its bytes. On a write, the UTC time first gets the zone offset of that same moment and must fit
// 32 bits before any frame is built.
constexpr int kSecondsByte = 5;

} // namespace

QByteArray QueryCommand()
{
    return QByteArray::fromHex("1B1D1E120E1B1D1F");
}

bool DecodeReply(const QByteArray &reply, QDateTime &clock)
{
    if (reply.size() < kSecondsByte + 4)
        return false;
    uint64_t s = 0;
    // Runs from the highest byte down, since the lowest comes first in the reply: 01 02 00 00
    // gives 0x0201, or 513.
    for (int i = 3; i >= 0; --i)
        s = s << 8 | uint8_t(reply.at(kSecondsByte + i));
    clock = QDateTime::fromSecsSinceEpoch(qint64(s), Qt::UTC);
    return true;
}

int64_t LocalOffsetAt(int64_t utcSeconds)
{
    const time_t t = time_t(utcSeconds);
    struct tm local {};
    if (!localtime_r(&t, &local))
        return 0;
    return local.tm_gmtoff;
}

bool PrinterSeconds(int64_t utcSeconds, int64_t offsetSeconds, uint32_t &seconds)
{
    // The sum is signed and 64 bits wide, so a result below zero shows up instead of wrapping: 0
    // with offset -3600 is refused.
    const int64_t local = utcSeconds + offsetSeconds;
    if (local < 0 || local > int64_t(std::numeric_limits<uint32_t>::max()))
        return false;
    seconds = uint32_t(local);
    return true;
}

QByteArray SetCommand(uint32_t seconds)
{
    QByteArray bytes = QByteArray::fromHex("1B1D1E101D");
    for (int i = 0; i < 4; ++i)
        bytes.append(char((seconds >> (8 * i)) & 0xFF));
    return bytes + QByteArray::fromHex("1B1D1F" "1B1D1E1101" "1B1D1F");
}

TFunctionStatus Read(const TFunctionExchange &exchange, QDateTime &clock)
{
    QByteArray buffer = QueryCommand();
    const TFunctionStatus status = exchange.Exchange(buffer, kReplyLength, kSecondsByte + 4);
    if (status == TFunctionStatus::Ok)
        DecodeReply(buffer, clock);
    return status;
}

TFunctionStatus Write(const TFunctionExchange &exchange, int64_t utcSeconds)
{
    const TFunctionStatus ready = exchange.CheckReady(true);
    if (ready != TFunctionStatus::Ok)
        return ready;
    uint32_t seconds = 0;
    if (!PrinterSeconds(utcSeconds, LocalOffsetAt(utcSeconds), seconds))
        return TFunctionStatus::Refused;
    QByteArray buffer = SetCommand(seconds);
    return exchange.Exchange(buffer, 0);
}

QString IsoText(const QDateTime &clock)
{
    return clock.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace PrinterClock
