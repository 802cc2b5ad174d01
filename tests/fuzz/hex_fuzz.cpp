// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: hex instruction strings. Any text goes through both
// conversions (stride and compact, every mode); any bytes written as hex
// pairs with each separator must convert back to the same bytes.

#include "comm/HexString.h"
#include "platform/Codepage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void ConvertText(const QString &text)
{
    for (bool visible : {false, true}) {
        for (auto invalid : {HexString::InvalidPair::Skip, HexString::InvalidPair::Zero}) {
            const QByteArray bytes = HexString::CompactToBytes(text, visible, invalid);
            for (char c : bytes) {
                if (visible && (uint8_t(c) < 32 || uint8_t(c) > 126))
                    std::abort();   // the visible form holds printable bytes only
            }
        }
    }
    QByteArray stride;
    if (HexString::StrideToBytes(text, stride) && stride.isEmpty())
        std::abort();   // success always yields at least one byte
}

void RoundTrip(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    QByteArray back;
    if (!HexString::StrideToBytes(HexString::FromBytes(bytes), back) || back != bytes)
        std::abort();
    for (const QString &separator : {QString(), QStringLiteral(" "), QStringLiteral("\t")}) {
        if (HexString::CompactToBytes(HexString::FromBytes(bytes, separator)) != bytes)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Codepage::SetLanguage(plCN);   // non-ASCII text goes through GBK
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ConvertText(QString::fromUtf8(bytes));
    ConvertText(QString::fromLatin1(bytes));
    RoundTrip(bytes);
    return 0;
}
