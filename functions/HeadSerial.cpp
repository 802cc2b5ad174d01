#include "functions/HeadSerial.h"

#include <QStringList>

namespace HeadSerial {

namespace {
const QStringList kAskedAtStart{"K1A1", "K1B1", "K2C1", "K3E1", "K4F1"};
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
    return serial.size() >= kMinLength && serial.size() <= kSentLength;
}

bool Padded(const QString &serial, QString &serial16)
{
    if (serial.size() < kMinLength)
        return false;
    serial16 = serial.leftJustified(kSentLength, QLatin1Char(' '));
    return serial16.size() == kSentLength;
}

} // namespace HeadSerial
