// SPDX-License-Identifier: Apache-2.0
#pragma once

// Menu download from the printer: the model query with its challenge, the
// menu query, and the parts of the menu reply. The operation itself is
// TSchemeOptions2::GetPrinterMenuResources; the reply parsing lives here so
// that it can be checked on its own.
//
// Model reply: somewhere in it the CRC-32 of the challenge (4 bytes, least
// significant first), 2 bytes, a length byte n, n bytes of model name.
// Menu reply: header 1B 1D 1E 06 03, total length (4 bytes LSB first),
// 2 bytes, then the file block: 4A 5A 01 00, unpacked size (4 bytes LSB
// first), 8 bytes, zlib stream.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace MenuDownload {

// Reply buffer of the menu download and its size argument.
constexpr int kReplyBufferSize = 32768;
constexpr int kReplyBufferMax = 0x7FFF;
// The unpacked size comes from the printer: larger menus are refused
// before anything is allocated.
constexpr uint32_t kMaxUnpackedSize = 16u * 1024u * 1024u;
// Longest model name taken from the reply.
constexpr int kMaxModelNameLength = 32;

// The 8 challenge bytes sent in every model query.
QByteArray Challenge();
// Standard CRC-32 (zlib) of the challenge.
uint32_t ChallengeCrc32();

// "1B 1D 1E 04 0F 08 <challenge> 1B 1D 1F"
QString ModelQueryHex();
// "1B 1D 1E 06 03 1B 1D 1F"
QString MenuQueryHex();

// Finds the CRC-32 of the challenge in the reply and takes the model name
// after it (at most 32 bytes, up to the first zero byte, never past the
// reply). False when the CRC-32 is not in the reply.
bool FindModelName(const QByteArray &reply, QString &modelName);

// Position of the menu header and the total length after it. False when
// the header (with its length field) is not in the reply.
bool FindMenuHeader(const QByteArray &reply, int &header, uint32_t &totalLength);

// The range in which the file block is searched when the whole file came
// with the header: from 11 bytes after the header, the rest less one byte.
QByteArray WholeReplyBlockRange(const QByteArray &reply, int header);

// Finds 4A 5A 01 00 in the range; the block runs from there to the end.
bool FindFileBlock(const QByteArray &range, QByteArray &block);

enum class TUnpackResult {
    Ok,
    ShortBlock,   // the block ends inside its 16-byte header
    TooLarge,     // unpacked size above kMaxUnpackedSize
    ZlibError     // the zlib stream cannot be unpacked
};

// Unpacks exactly the size given in the block header from its zlib stream.
// A stream that ends early leaves zero bytes at the end; a longer one is
// cut at the size. `error` describes a ZlibError.
TUnpackResult UnpackFileBlock(const QByteArray &block, QByteArray &file, QString &error);

// Something shown while the download runs (the waiting window). The user
// interface installs the factory; without one nothing is shown.
class IWaitingIndicator
{
public:
    virtual ~IWaitingIndicator() = default;
};
using TWaitingIndicatorFactory = std::function<std::unique_ptr<IWaitingIndicator>()>;
void SetWaitingIndicatorFactory(TWaitingIndicatorFactory factory);
std::unique_ptr<IWaitingIndicator> ShowWaitingIndicator();

} // namespace MenuDownload
