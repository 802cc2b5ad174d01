// SPDX-License-Identifier: Apache-2.0
#include "comm/PortNames.h"

#include <QStringList>

bool IsUSBPortName(const QString &portName)
{
    if (portName.contains(QLatin1String("USB")))
        return true;
    return portName.startsWith(QLatin1String("usb:"), Qt::CaseInsensitive)
           || portName.startsWith(QLatin1String("vusb:"), Qt::CaseInsensitive);
}

namespace {

// A USB port name taken apart: what comes before its query, and the values
// of serial= and interface= (null when absent).
struct TUsbName
{
    QString Base;
    QString Serial;
    QString Interface;
};

TUsbName Parts(const QString &uri)
{
    TUsbName name;
    const qsizetype query = uri.indexOf(QLatin1Char('?'));
    name.Base = uri.left(query);
    if (query < 0)
        return name;
    for (const QString &pair : uri.mid(query + 1).split(QLatin1Char('&'))) {
        if (pair.startsWith(QLatin1String("serial=")))
            name.Serial = pair.mid(7);
        else if (pair.startsWith(QLatin1String("interface=")))
            name.Interface = pair.mid(10);
        else
            name.Base += QLatin1Char('&') + pair;   // anything else must be equal
    }
    if (name.Serial == QLatin1String("?"))
        name.Serial.clear();   // CUPS's "?serial=?": no serial number
    return name;
}

bool EqualWhereBothHave(const QString &a, const QString &b)
{
    return a.isEmpty() || b.isEmpty() || a == b;
}

} // namespace

bool UsbPortNamesMatch(const QString &queueUri, const QString &portName)
{
    if (queueUri == portName)
        return true;
    const TUsbName requested = Parts(queueUri);
    const TUsbName detected = Parts(portName);
    return !requested.Base.isEmpty() && requested.Base == detected.Base
           && EqualWhereBothHave(requested.Serial, detected.Serial)
           && EqualWhereBothHave(requested.Interface, detected.Interface);
}
