// SPDX-License-Identifier: Apache-2.0
// The calls of Qt Core whose form differs between Qt 5.15 and Qt 6, behind
// one name each, so that the code reads the same for both (Qt Gui and
// Widgets: platform/widgets/QtWidgetsCompat.h).
#pragma once

#include <QtGlobal>

namespace QtCompat {

// A list of count copies of value (Qt 6: the QList(count, value)
// constructor, which Qt 5's QList lacks).
template <typename List, typename Value>
List Filled(qsizetype count, const Value &value)
{
    List list;
    list.reserve(int(count));
    for (qsizetype i = 0; i < count; ++i)
        list.append(value);
    return list;
}

} // namespace QtCompat
