// SPDX-License-Identifier: Apache-2.0
#pragma once

// Hex instruction strings: commands written as two-digit hexadecimal byte
// pairs ("1B 1D 1E 05 01 1B 1D 1F"), and their conversions to bytes.

#include <QByteArray>
#include <QString>

namespace HexString {

// What the compact conversion does with a pair that is not hexadecimal.
enum class InvalidPair { Skip, Zero };

// Compact conversion (USB path): every blank and tab removed, the rest read
// two characters at a time from the start; a trailing odd character is
// ignored. With `visible`, bytes below 32 or above 126 become '.'.
// Text outside ASCII goes through the ANSI code page first.
QByteArray CompactToBytes(const QString &hex, bool visible = false,
                          InvalidPair invalid = InvalidPair::Skip);

// Stride conversion (driver data channel): byte k is the two characters at
// positions 3k and 3k + 1; the count is (length - 1) div 3 + 1. Any pair
// that is not two hexadecimal digits (also an empty text) fails the whole
// conversion.
bool StrideToBytes(const QString &hex, QByteArray &bytes);

// The bytes as upper-case hex pairs joined by `separator`.
QString FromBytes(const QByteArray &bytes, const QString &separator = QStringLiteral(" "));

} // namespace HexString
