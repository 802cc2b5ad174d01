// SPDX-License-Identifier: Apache-2.0
#pragma once

// The request block of the driver data channel: 65536 bytes of shared
// memory named "/Session_<sid>_ZIDIR_APP1" (sid = the session of the
// process). Integers are unsigned 32-bit little-endian.
//
//   0   size of the block (65536)
//   4   request length n
//   8   reply capacity before the call, reply length after it
//   12  52 bytes not written
//   64  printer name, UTF-16LE, NUL-terminated (31 characters at most)
//   128 request bytes before the call, reply bytes after it

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace DriverBlock {

constexpr size_t kSize = 0x10000;
constexpr size_t kOffsetSize = 0;
constexpr size_t kOffsetRequestLength = 4;
constexpr size_t kOffsetReply = 8;
constexpr size_t kOffsetPrinterName = 64;
constexpr size_t kPrinterNameBytes = 64;
constexpr size_t kOffsetData = 128;
constexpr int kMaxData = int(kSize - kOffsetData);
constexpr int kMaxPrinterNameChars = int(kPrinterNameBytes / 2) - 1;

// "/Session_<session>_ZIDIR_APP1"
QString ObjectName(long session);
QString ObjectNameOfThisSession();
// True for a name of the form ObjectName() builds.
bool IsChannelName(const QString &name);

uint32_t ReadU32(const unsigned char *block, size_t offset);
void WriteU32(unsigned char *block, size_t offset, uint32_t value);

// Writes a request into a block of kSize bytes in the channel's order:
// capacity, printer name, request length, block size, request bytes. A name
// longer than 31 characters is cut to fit its field. False (block
// untouched) when the request does not fit the block.
bool FillRequest(unsigned char *block, const QString &printerName, const QByteArray &request,
                 uint32_t capacity);

// The driver's side: the request bytes and the reply capacity (at most
// kMaxData) of a filled block. False for a block whose size field is not
// kSize or whose request length exceeds kMaxData.
bool ReadRequest(const unsigned char *block, QByteArray &request, int &replyCapacity);
// Writes the reply length and bytes, at most replyCapacity of them (and
// never more than kMaxData); returns the length written.
int WriteReply(unsigned char *block, const QByteArray &reply, int replyCapacity);

// The printer name field as text (up to its NUL).
QString PrinterNameField(const unsigned char *block);

} // namespace DriverBlock
