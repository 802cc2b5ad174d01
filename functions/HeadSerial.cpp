// SPDX-License-Identifier: Apache-2.0
#include "functions/HeadSerial.h"

#include "base/GlobalString.h"
#include "functions/FunctionTexts.h"

#include <QStringList>

#include <algorithm>

namespace HeadSerial {

namespace {
// Decides by model code when the head serial is needed, and checks and pads the entered text to
// the fixed length that is sent.
const QStringList kAskedAtStart{"K1A1", "K1B1", "K2C1", "K3E1", "K4F1"};
// Not the same set as above: K2D1 is only here, K3E1 and K4F1 only there.
const QStringList kSentWithFinal{"K1A1", "K1B1", "K2C1", "K2D1"};
} // namespace

bool AskedAtStart(const QString &modelCode)
{
    return kAskedAtStart.contains(modelCode);
}

bool SentWithFinal(const QString &modelCode)
{
    return kSentWithFinal.contains(modelCode);
}

bool IsValidEntry(const QString &serial)
{
    if (serial.size() < kMinLength || serial.size() > kSentLength)
        return false;
    const bool printable = std::all_of(serial.cbegin(), serial.cend(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
    });
    return printable && !serial.trimmed().isEmpty();
}

bool Padded(const QString &serial, QString &serial16)
{
    if (!IsValidEntry(serial))
        return false;
    // A 7-character serial gets 9 blanks on the right. serial16 stays unchanged when the entry is
    // refused.
    serial16 = serial.leftJustified(kSentLength, QLatin1Char(' '));
    return true;
}

QString RejectionText()
{
    return g_GlobalString.HeadSNError + QLatin1Char('\n') + FunctionTexts::HeadSerialRule();
}

} // namespace HeadSerial
