// SPDX-License-Identifier: Apache-2.0
#include "platform/UsbAccess.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace {

QString Attribute(const QString &folder, const char *name)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

bool Denied(const QString &node)
{
    return !node.isEmpty() && ::access(QFile::encodeName(node).constData(), R_OK | W_OK) != 0
           && errno == EACCES;
}

} // namespace

QString DeniedUsbPrinterNode()
{
    const QString root = QStringLiteral("/sys/bus/usb/devices");
    const QStringList interfaces = QDir(root).entryList({QStringLiteral("*:*")}, QDir::Dirs | QDir::System);
    for (const QString &name : interfaces) {
        const QString itf = root + QLatin1Char('/') + name;
        if (Attribute(itf, "bInterfaceClass") != QLatin1String("07")
            || Attribute(itf, "bInterfaceSubClass") != QLatin1String("01"))
            continue;
        for (const QString &lp : QDir(itf + QStringLiteral("/usbmisc")).entryList({QStringLiteral("lp*")}, QDir::Dirs)) {
            if (Denied(QStringLiteral("/dev/usb/") + lp))
                return QStringLiteral("/dev/usb/") + lp;
        }
        const QString device = root + QLatin1Char('/') + name.left(name.indexOf(QLatin1Char(':')));
        const QString node = QString::asprintf("/dev/bus/usb/%03d/%03d", Attribute(device, "busnum").toInt(),
                                               Attribute(device, "devnum").toInt());
        if (Denied(node))
            return node;
    }
    return QString();
}

QString UsbAccessAdvice(const QString &node)
{
    return QStringLiteral("no permission to open the USB printer %1: join the lp group "
                          "(sudo usermod -aG lp $USER, then log in again) or install the udev rule "
                          "70-printer-settings.rules, which gives the user at the seat access")
        .arg(node);
}

void WarnIfUsbAccessDenied()
{
    static std::atomic<bool> told{false};
    if (told)
        return;
    if (const QString node = DeniedUsbPrinterNode(); !node.isEmpty() && !told.exchange(true))
        qWarning("%s", qUtf8Printable(UsbAccessAdvice(node)));
}
