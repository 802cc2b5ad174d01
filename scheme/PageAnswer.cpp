// SPDX-License-Identifier: Apache-2.0
// Parsing of a page answer into item answers.

#include "scheme/PageValues.h"

#include "comm/ReplyDecoding.h"
#include "platform/Trace.h"

namespace PageValues {

namespace {

// Turns the raw bytes of a page reply into id and value pairs and looks values up in them by id.
// ParsePageAnswer walks the records with one running offset and checks each against the usable
// length before decoding it. FindAnswer then searches the resulting list, so an item's place on
// the page plays no part in the match.
const int kCountOffset = 5;
const int kFirstRecordOffset = 6;
const int kRecordHeaderSize = 2;   // id, L
// Parsing stops once a record ends this close to the end of the reply
// (where the frame tail stands).
const int kTailReserve = 5;

} // namespace

QVector<TItemAnswer> ParsePageAnswer(const QByteArray &reply, int length,
                                     const ArrSettingItems &items)
{
    QVector<TItemAnswer> answers;
    // Every later bounds check uses n, so a claimed length beyond the real array cannot lead the
    // raw pointer past its end.
    const int n = qMin(length, int(reply.size()));
    if (n <= kFirstRecordOffset)
        return answers;
    const auto *bytes = reinterpret_cast<const unsigned char *>(reply.constData());
    const int maxRecords = bytes[kCountOffset] + 1;
    int pos = kFirstRecordOffset;
    for (int i = 0; i < maxRecords; ++i) {
        if (pos + kRecordHeaderSize > n)
            break;
        const unsigned char id = bytes[pos];
        const int valueLength = bytes[pos + 1];
        // Must stand before DecodeValue, which is handed a bare pointer. An odd record ends the
        // walk, as the start of the next one depends on its length; the answers gathered so far
        // are kept.
        if (valueLength < 1 || valueLength > 3 || pos + kRecordHeaderSize + valueLength > n)
            break;
        const uint32_t parameterBytes = i < items.size() ? items.at(i).nParameterByte : 0;
        int32_t value = 0;
        Reply::DecodeValue(bytes + pos + kRecordHeaderSize, valueLength, parameterBytes, value);
        pos += kRecordHeaderSize + valueLength;
        answers.append({QStringLiteral("%1").arg(id, 2, 16, QLatin1Char('0')).toUpper(), value});
        qCDebug(lcTrace, "参数分解: 0x%.2X = %d", id, value);
        // With n = 14, a first record with L = 1 moves pos from 6 to 9, which equals 14 - 5, so
        // parsing stops whatever the count byte says.
        if (pos >= n - kTailReserve)
            break;
    }
    return answers;
}

bool FindAnswer(const QVector<TItemAnswer> &answers, const QString &getInstruction,
                int32_t &value)
{
    for (const TItemAnswer &answer : answers) {
        if (answer.Id.compare(getInstruction, Qt::CaseInsensitive) == 0) {
            value = answer.Value;
            return true;
        }
    }
    return false;
}

} // namespace PageValues
