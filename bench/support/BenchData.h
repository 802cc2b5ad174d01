// SPDX-License-Identifier: Apache-2.0
#pragma once

// Inputs the benchmarks share: paths of the source tree and the build, and
// generated files (a large scheme, a page answer, a large INI file).

#include "base/SchemeTypes.h"

#include <QByteArray>
#include <QString>

namespace BenchData {

// A path below the source tree.
QString SourcePath(const QString &relative);

// The folder of the benchmark executable (where the build puts the other
// executables and libzid_ir.so as well).
QString BinDir();

// A scheme file (UTF-16LE with byte-order mark and CR LF, as the shipped
// schemes) whose six item lists hold `itemsPerList` items each. Items
// alternate between an ENUM rule of 16 values with a one-byte value and a
// SERIAL rule of 256 values with a two-byte value; item n of a list has
// the get id n (as two hex digits, so at most 255 items).
QByteArray SyntheticScheme(int itemsPerList);

// A page answer to a page get of `items`: ReturnPrefix 1B 1D 1E 05 03, the
// record count, one record per item (its id, its value length, a value
// inside its rule) and the frame tail.
QByteArray PageAnswer(const ArrSettingItems &items);

// INI text of about `bytes` bytes (sections of 20 keys with Latin-1 values),
// encoded in CP1252 or, with `utf16`, as UTF-16LE with byte-order mark.
QByteArray LargeIni(int bytes, bool utf16);

// Writes `bytes` to `path` whole; false on failure.
bool WriteFile(const QString &path, const QByteArray &bytes);

} // namespace BenchData
