#include "comm/PortNames.h"

bool IsUSBPortName(const QString &portName)
{
    if (portName.contains(QLatin1String("USB")))
        return true;
    return portName.startsWith(QLatin1String("usb:"), Qt::CaseInsensitive)
           || portName.startsWith(QLatin1String("vusb:"), Qt::CaseInsensitive);
}
