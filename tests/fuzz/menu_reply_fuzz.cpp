// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: any bytes as the printer's replies of a menu download.
// The model reply gives a name; the menu reply is searched for its header
// and file block, and the block is unpacked. Also the bytes as a file block
// of their own, so that the zlib stream is reached without a header first.

#include "platform/Codepage.h"
#include "scheme/MenuDownload.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QtEndian>

namespace {

void Unpack(const QByteArray &block)
{
    QByteArray file;
    QString error;
    if (MenuDownload::UnpackFileBlock(block, file, error) != MenuDownload::TUnpackResult::Ok)
        return;
    // A block that unpacks yields exactly the size its header announces.
    if (uint32_t(file.size()) != qFromLittleEndian<quint32>(block.constData() + 4))
        std::abort();
}

void MenuReply(const QByteArray &reply)
{
    int header = 0;
    uint32_t totalLength = 0;
    if (!MenuDownload::FindMenuHeader(reply, header, totalLength))
        return;
    if (header < 0 || header + 9 > reply.size())
        std::abort();
    QByteArray block;
    if (MenuDownload::FindFileBlock(MenuDownload::WholeReplyBlockRange(reply, header), block))
        Unpack(block);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Codepage::SetLanguage(plCN);   // model names are decoded with GBK
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString modelName;
    if (MenuDownload::FindModelName(bytes, modelName) && modelName.size() > MenuDownload::kMaxModelNameLength)
        std::abort();   // at most 32 bytes of name
    MenuReply(bytes);
    QByteArray block;
    if (MenuDownload::FindFileBlock(bytes, block))
        Unpack(block);
    return 0;
}
