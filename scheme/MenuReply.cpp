// SPDX-License-Identifier: Apache-2.0
// Parsing of the model and menu replies of the menu download.

#include "scheme/MenuDownload.h"

#include "platform/Codepage.h"

#include <QtEndian>

#include <zlib.h>

namespace MenuDownload {

namespace {

// The challenge is a constant of the program; the printer proves it read
// the query by answering with the challenge's CRC-32.
const char kChallenge[8] = {'\x51', '\x50', '\x53', '\x2D', '\x4D', '\x45', '\x4E', '\x55'};

const QByteArray kMenuHeader("\x1B\x1D\x1E\x06\x03", 5);
const QByteArray kFileBlockMark("\x4A\x5A\x01\x00", 4);

// Offsets within the menu reply (from its header) and the file block.
const int kTotalLengthOffset = 5;
const int kMenuReplyHeaderSize = 9;     // header + total length
const int kFileBlockOffset = 11;
const int kUnpackedSizeOffset = 4;
const int kFileBlockHeaderSize = 16;
// Within the model reply: CRC-32 (4), 2 bytes, then the name length.
const int kNameLengthOffset = 6;

QString HexPairs(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

QByteArray Challenge()
{
    return QByteArray(kChallenge, sizeof kChallenge);
}

uint32_t ChallengeCrc32()
{
    const QByteArray challenge = Challenge();
    return uint32_t(crc32(crc32(0L, Z_NULL, 0),
                          reinterpret_cast<const Bytef *>(challenge.constData()),
                          uInt(challenge.size())));
}

QString ModelQueryHex()
{
    return QStringLiteral("1B 1D 1E 04 0F 08 ") + HexPairs(Challenge()) + QStringLiteral(" 1B 1D 1F");
}

QString MenuQueryHex()
{
    return QStringLiteral("1B 1D 1E 06 03 1B 1D 1F");
}

bool FindModelName(const QByteArray &reply, QString &modelName)
{
    char crcBytes[4];
    qToLittleEndian<quint32>(ChallengeCrc32(), crcBytes);
    const qsizetype match = reply.indexOf(QByteArray(crcBytes, 4));
    if (match < 0)
        return false;
    const qsizetype lengthAt = match + kNameLengthOffset;
    QByteArray name;
    if (lengthAt < reply.size()) {
        const int length = qMin(int(uint8_t(reply.at(lengthAt))), kMaxModelNameLength);
        name = reply.mid(lengthAt + 1, length);
        const qsizetype zero = name.indexOf('\0');
        if (zero >= 0)
            name.truncate(zero);
    }
    modelName = Codepage::DecodeAnsi(name);
    return true;
}

bool FindMenuHeader(const QByteArray &reply, int &header, uint32_t &totalLength)
{
    const qsizetype match = reply.indexOf(kMenuHeader);
    if (match < 0 || match + kMenuReplyHeaderSize > reply.size())
        return false;
    header = int(match);
    totalLength = qFromLittleEndian<quint32>(reply.constData() + match + kTotalLengthOffset);
    return true;
}

QByteArray WholeReplyBlockRange(const QByteArray &reply, int header)
{
    const qsizetype length = reply.size() - header - (kFileBlockOffset + 1);
    if (length <= 0)
        return QByteArray();
    return reply.mid(header + kFileBlockOffset, length);
}

bool FindFileBlock(const QByteArray &range, QByteArray &block)
{
    const qsizetype match = range.indexOf(kFileBlockMark);
    if (match < 0)
        return false;
    block = range.mid(match);
    return true;
}

TUnpackResult UnpackFileBlock(const QByteArray &block, QByteArray &file, QString &error)
{
    if (block.size() < kFileBlockHeaderSize)
        return TUnpackResult::ShortBlock;
    const uint32_t size = qFromLittleEndian<quint32>(block.constData() + kUnpackedSizeOffset);
    if (size > kMaxUnpackedSize)
        return TUnpackResult::TooLarge;

    QByteArray unpacked(qsizetype(size), '\0');
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        error = QStringLiteral("zlib cannot start");
        return TUnpackResult::ZlibError;
    }
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()))
                     + kFileBlockHeaderSize;
    stream.avail_in = uInt(block.size() - kFileBlockHeaderSize);
    stream.next_out = reinterpret_cast<Bytef *>(unpacked.data());
    stream.avail_out = uInt(size);

    int rc = Z_OK;
    while (stream.avail_out > 0 && rc == Z_OK)
        rc = inflate(&stream, Z_NO_FLUSH);
    // Z_BUF_ERROR: the input ended before the size was reached; the rest
    // stays zero. Any other failure is a broken stream.
    const bool broken = rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR;
    if (broken)
        error = QString::fromLatin1(stream.msg ? stream.msg : zError(rc));
    inflateEnd(&stream);
    if (broken)
        return TUnpackResult::ZlibError;
    file = unpacked;
    return TUnpackResult::Ok;
}

} // namespace MenuDownload
