// SPDX-License-Identifier: Apache-2.0
#pragma once

// Reading item values: the page answer of a page read. The operations
// themselves are members of TSchemeOptions2 (GetPrinterValues_ForPage,
// SetAllCurrentValues_ForPage, GetItemValueFromPrinter); the parsing of a
// page answer lives here so that it can be checked on its own.
//
// A page answer: ReturnPrefix (5 bytes), the record count N, then records
// of item id, value length L (1..3) and L value bytes. Answers are matched
// to items by id, not by position.

#include "base/SchemeTypes.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

namespace PageValues {

// Reply buffer of a page read and its size argument.
constexpr int kPageReplyBufferSize = 4096;
constexpr int kPageReplyBufferMax = 4095;

struct TItemAnswer
{
    QString Id;       // the item id as two upper-case hex digits ("%.2X")
    int32_t Value = 0;
};

// The records of a page answer of `length` bytes, in reply order: at most
// N + 1 records (one more than the count byte), stopping at a value length
// other than 1..3, at a record that would run past the reply, and after a
// record that ends at or beyond length - 5. Record i decodes a two-byte
// value with the one-byte rule when item i of the page has nParameterByte 1.
// Nothing for a reply of 6 bytes or fewer.
QVector<TItemAnswer> ParsePageAnswer(const QByteArray &reply, int length,
                                     const ArrSettingItems &items);

// The value answered for an item whose GetInstruction is `getInstruction`:
// ids compared without regard to case, the first answer counts. False when
// there is none.
bool FindAnswer(const QVector<TItemAnswer> &answers, const QString &getInstruction,
                int32_t &value);

} // namespace PageValues
