// SPDX-License-Identifier: Apache-2.0
#pragma once

// Byte strings written out in tests as lists of numbers.

#include <QByteArray>

#include <initializer_list>

// The bytes 0..255 given, in order: Bytes({0x1B, 0x1D, 0x1E}).
inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}
