#pragma once

// The item named on the command line of "get" and "set": a queue, an index
// and a page, and the value given as a number or as one of its titles.

#include "base/SchemeTypes.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdint>

struct TCliItem
{
    QString Queue;
    uint8_t Page = PageCode::Base;
    int32_t Index = 0;
    TSettingItem Item;
};

namespace CliItem {

// "QUEUE INDEX [more...] [--page N]": fills Queue, Page and Index and leaves
// the words after INDEX in `rest`. False on a syntax error.
bool Parse(const QStringList &arguments, TCliItem &target, QStringList &rest);

// Opens the queue and takes the item from its scheme; exit code (0 when
// the item exists) with a message otherwise.
int Resolve(TCliItem &target, QTextStream &err);

// The value a word stands for: a number that is one of the item's values,
// else one of its titles (without regard to case, blanks around ignored;
// "0/10 inch" for "0/10 inch<TAB> ( 0.00mm )").
// Flag items (3 bytes) take a number whose bits are flags of the item.
bool ValueFromWord(const TCliItem &target, const QString &word, int32_t &value);

// "value=V title=T"
QString Describe(const TCliItem &target, int32_t value);

} // namespace CliItem
