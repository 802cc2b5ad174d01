// SPDX-License-Identifier: Apache-2.0
#pragma once

// The item named on the command line of "get" and "set": by its index on a
// page ("4", page 100 unless --page says otherwise) or by the name backups
// use ("PrintSpeed", looked up on the backup pages, or on --page), and the
// value given as a number or as one of its titles.

#include "base/SchemeTypes.h"

#include <QString>
#include <QTextStream>

#include <cstdint>

struct TCliItem
{
    uint8_t Page = PageCode::Base;
    int32_t Index = 0;
    TSettingItem Item;
};

namespace CliItem {

// True when the word is an index (digits only) rather than a name.
bool IsIndex(const QString &word);

// The item `word` names (an index on `page`, or a name on `page` when
// `pageGiven`, else on the backup pages) in the loaded scheme: exit code
// 0, or cliUsage with a message.
int Resolve(const QString &word, uint8_t page, bool pageGiven, TCliItem &target, QTextStream &err);

// The value a word stands for: a number that is one of the item's values,
// else one of its titles (without regard to case, blanks around ignored;
// "0/10 inch" for "0/10 inch<TAB> ( 0.00mm )").
// Flag items (3 bytes) take a number whose bits are flags of the item.
bool ValueFromWord(const TCliItem &target, const QString &word, int32_t &value);

// The value's title, on one line.
QString Title(const TCliItem &target, int32_t value);
// "value=V title=T"
QString Describe(const TCliItem &target, int32_t value);

} // namespace CliItem
