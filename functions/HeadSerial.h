// SPDX-License-Identifier: Apache-2.0
#pragma once

// Rules of the print-head serial number: which models ask for it when a
// head change starts, which send it with the final command, and the
// accepted lengths. The number itself lives in g_strHeadSN for the run.

#include <QString>

namespace HeadSerial {

constexpr int kMinLength = 7;
constexpr int kSentLength = 16;

// Models whose head guide asks for the serial at its first Start.
bool AskedAtStart(const QString &modelCode);
// Models whose final head-change command carries the serial.
bool SentWithFinal(const QString &modelCode);

// An entered serial the printer's field can hold: 7 to 16 characters, each
// printable ASCII (20 to 7E: the field holds one byte per character), and
// not only blanks.
bool IsValidEntry(const QString &serial);

// The serial as sent: a valid entry padded with blanks to 16 characters;
// false for anything IsValidEntry refuses.
bool Padded(const QString &serial, QString &serial16);

// What the user is told about a refused serial: HeadSNError and the rule.
QString RejectionText();

} // namespace HeadSerial
