// SPDX-License-Identifier: Apache-2.0
#include "comm/HexString.h"

#include "platform/Codepage.h"

#include <QStringList>

#include <algorithm>

namespace HexString {
namespace {

// Converts between hex text and bytes in two reading styles that share the same digit parsing.
// Text is first turned into single bytes by AnsiBytes, then read in pairs by PairValue, whose -1
// marks a bad pair. CompactToBytes tolerates bad pairs, while StrideToBytes rejects the whole text
// on the first one.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Pair value 0..255, or -1 when either character is not a hex digit.
int PairValue(char high, char low)
{
    const int h = HexDigit(high);
    const int l = HexDigit(low);
    return (h < 0 || l < 0) ? -1 : h * 16 + l;
}

bool IsAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

QByteArray AnsiBytes(const QString &text)
{
    // ASCII text is copied directly; the code page is consulted only for other characters.
    return IsAscii(text) ? text.toLatin1() : Codepage::EncodeAnsi(text);
}

} // namespace

QByteArray CompactToBytes(const QString &hex, bool visible, InvalidPair invalid)
{
    QByteArray digits = AnsiBytes(hex);
    digits.truncate(std::remove_if(digits.begin(), digits.end(),
                                   [](char c) { return c == ' ' || c == '\t'; })
                    - digits.begin());

    QByteArray bytes;
    bytes.reserve(digits.size() / 2);
    // A skipped pair still consumes both characters, so later pairs keep their alignment: "1G2B"
    // gives 2B with Skip, and 00 2B with Zero.
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        int value = PairValue(digits.at(i), digits.at(i + 1));
        if (value < 0) {
            if (invalid == InvalidPair::Skip)
                continue;
            value = 0;
        }
        // Runs after the replacement by zero, so with `visible` an invalid pair under Zero also
        // shows as '.'.
        if (visible && (value < 32 || value > 126))
            value = '.';
        bytes.append(char(value));
    }
    return bytes;
}

bool StrideToBytes(const QString &hex, QByteArray &bytes)
{
    const QByteArray text = AnsiBytes(hex);
    if (text.isEmpty())
        return false;
    // "1B 1D 1E" has 8 characters: 7 / 3 + 1 = 3 bytes. One trailing blank adds no byte, but "1B
    // 1" counts 2 and fails below for lack of a second digit. The character between pairs is not
    // checked.
    const qsizetype count = (text.size() - 1) / 3 + 1;
    QByteArray result;
    result.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype pos = 3 * k;
        if (pos + 1 >= text.size())
            return false;
        const int value = PairValue(text.at(pos), text.at(pos + 1));
        if (value < 0)
            return false;
        result.append(char(value));
    }
    // Assigned only after every pair was valid, so a failure leaves the caller's bytes unchanged.
    bytes = result;
    return true;
}

QString FromBytes(const QByteArray &bytes, const QString &separator)
{
    QStringList pairs;
    pairs.reserve(bytes.size());
    // Upper-casing each pair before the join leaves the separator's own letters as they are.
    for (char b : bytes)
        pairs.append(QStringLiteral("%1").arg(uint8_t(b), 2, 16, QLatin1Char('0')).toUpper());
    return pairs.join(separator);
}

} // namespace HexString
