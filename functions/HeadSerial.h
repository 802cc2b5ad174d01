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

// An entered serial of 7 to 16 characters.
bool IsValidEntry(const QString &serial);

// The serial as sent: at least 7 characters, padded with blanks to 16; false
// when it is shorter than 7 or, padded, not exactly 16 characters long.
bool Padded(const QString &serial, QString &serial16);

} // namespace HeadSerial
