// SPDX-License-Identifier: Apache-2.0
#include "comm/DriverBlock.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace DriverBlock {

// Lays out and reads the shared request block, byte by byte, so the host's byte order does not
// matter. The sender calls FillRequest; the driver's side calls ReadRequest and then WriteReply.
// Request and reply share the data area, and capacity and reply length share one field, so
// ReadRequest copies the request and returns the capacity before WriteReply overwrites both.
QString ObjectName(long session)
{
    return QStringLiteral("/Session_%1_ZIDIR_APP1").arg(session);
}

QString ObjectNameOfThisSession()
{
    return ObjectName(long(::getsid(0)));
}

bool IsChannelName(const QString &name)
{
    static const QRegularExpression kPattern(QStringLiteral("^/Session_[0-9]{1,10}_ZIDIR_APP1$"));
    return kPattern.match(name).hasMatch();
}

uint32_t ReadU32(const unsigned char *block, size_t offset)
{
    const unsigned char *p = block + offset;
    // Bytes 00 00 01 00 give 65536, the value of kSize.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteU32(unsigned char *block, size_t offset, uint32_t value)
{
    unsigned char *p = block + offset;
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

namespace {

// Cut to the field, never in the middle of a surrogate pair.
QString FittingName(const QString &printerName)
{
    QString name = printerName.left(kMaxPrinterNameChars);
    // A high surrogate in the last place has lost its partner to the cut, so it is dropped and 30
    // characters remain.
    if (!name.isEmpty() && name.at(name.size() - 1).isHighSurrogate())
        name.chop(1);
    return name;
}

void WritePrinterName(unsigned char *block, const QString &printerName)
{
    unsigned char *field = block + kOffsetPrinterName;
    // Clearing all 64 bytes removes an earlier, longer name and supplies the NUL, as at most 62
    // bytes are written.
    std::memset(field, 0, kPrinterNameBytes);
    const QString name = FittingName(printerName);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        field[2 * i] = static_cast<unsigned char>(c & 0xFF);
        field[2 * i + 1] = static_cast<unsigned char>(c >> 8);
    }
}

} // namespace

bool FillRequest(unsigned char *block, const QString &printerName, const QByteArray &request,
                 uint32_t capacity)
{
    // Checked before the first write, so a refused request leaves the block as it was.
    if (request.size() > kMaxData)
        return false;
    WriteU32(block, kOffsetReply, capacity);
    WritePrinterName(block, printerName);
    WriteU32(block, kOffsetRequestLength, uint32_t(request.size()));
    WriteU32(block, kOffsetSize, uint32_t(kSize));
    if (!request.isEmpty())
        std::memcpy(block + kOffsetData, request.constData(), size_t(request.size()));
    return true;
}

bool ReadRequest(const unsigned char *block, QByteArray &request, int &replyCapacity)
{
    const uint32_t size = ReadU32(block, kOffsetSize);
    const uint32_t requestLength = ReadU32(block, kOffsetRequestLength);
    // The length comes from shared memory, so it is checked before it bounds the copy below.
    if (size != kSize || requestLength > uint32_t(kMaxData))
        return false;
    replyCapacity = int(std::min<uint32_t>(ReadU32(block, kOffsetReply), uint32_t(kMaxData)));
    request = QByteArray(reinterpret_cast<const char *>(block + kOffsetData), int(requestLength));
    return true;
}

int WriteReply(unsigned char *block, const QByteArray &reply, int replyCapacity)
{
    // The inner clamp turns a negative capacity into 0: a 10-byte reply with capacity 4 is cut to
    // 4, with capacity -1 to 0.
    const int length = int(std::clamp<qsizetype>(reply.size(), 0, std::clamp(replyCapacity, 0, kMaxData)));
    WriteU32(block, kOffsetReply, uint32_t(length));
    if (length > 0)
        std::memcpy(block + kOffsetData, reply.constData(), size_t(length));
    return length;
}

QString PrinterNameField(const unsigned char *block)
{
    QString name;
    // Stops at the end of the field even when no NUL is found.
    for (size_t i = 0; i + 1 < kPrinterNameBytes; i += 2) {
        const char16_t c = char16_t(block[kOffsetPrinterName + i] | block[kOffsetPrinterName + i + 1] << 8);
        if (c == 0)
            break;
        name.append(QChar(c));
    }
    return name;
}

} // namespace DriverBlock
