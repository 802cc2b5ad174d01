// SPDX-License-Identifier: Apache-2.0
#include "platform/UsbAccess.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Finds a USB printer the user has no permission to open and words the advice for it.
// DeniedUsbPrinterNodes walks the USB interfaces in sysfs, gathers the device nodes of each
// printer and tests them; UsbAccessAdvice describes such nodes and picks the remedy;
// WarnIfUsbAccessDenied joins the two and logs the text as a warning.
QString Attribute(const QString &folder, const char *name)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

bool Opens(const QString &node)
{
    // access() checks permissions for the real user and group ids without opening the device; on
    // failure the caller reads errno.
    return ::access(QFile::encodeName(node).constData(), R_OK | W_OK) == 0;
}

QString OwnerName(uid_t uid)
{
    const passwd *pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

QString GroupName(gid_t gid)
{
    const group *gr = ::getgrgid(gid);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(gid);
}

// "NODE (owner O, group G, mode 0MMM)".
QString Described(const QString &node, QString &group)
{
    struct stat st {};
    // When stat fails, `group` stays as the caller passed it, so an unreadable node cannot bring
    // up the lp group remedy.
    if (::stat(QFile::encodeName(node).constData(), &st) != 0)
        return node;
    group = GroupName(st.st_gid);
    return QStringLiteral("%1 (owner %2, group %3, mode %4)")
        .arg(node, OwnerName(st.st_uid), group)
        .arg(QString::number(st.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
}

} // namespace

QStringList DeniedUsbPrinterNodes()
{
    const QString root = QStringLiteral("/sys/bus/usb/devices");
    const QStringList interfaces = QDir(root).entryList({QStringLiteral("*:*")}, QDir::Dirs | QDir::System);
    for (const QString &name : interfaces) {
        const QString itf = root + QLatin1Char('/') + name;
        if (Attribute(itf, "bInterfaceClass") != QLatin1String("07")
            || Attribute(itf, "bInterfaceSubClass") != QLatin1String("01"))
            continue;
        QStringList nodes;
        for (const QString &lp : QDir(itf + QStringLiteral("/usbmisc")).entryList({QStringLiteral("lp*")}, QDir::Dirs))
            nodes << QStringLiteral("/dev/usb/") + lp;
        // The part before the colon names the device: interface 1-4:1.0 belongs to 1-4, and busnum
        // 1 with devnum 7 gives /dev/bus/usb/001/007.
        const QString device = root + QLatin1Char('/') + name.left(name.indexOf(QLatin1Char(':')));
        nodes << QString::asprintf("/dev/bus/usb/%03d/%03d", Attribute(device, "busnum").toInt(),
                                   Attribute(device, "devnum").toInt());
        bool reachable = false;
        // Only EACCES counts as a denial. A node that fails otherwise, such as a missing one with
        // ENOENT, marks the device as reachable, since a permission remedy would not help there.
        for (const QString &node : nodes)
            reachable = reachable || Opens(node) || errno != EACCES;
        if (!reachable)
            return nodes;
    }
    return QStringList();
}

QString UsbAccessAdvice(const QStringList &nodes)
{
    QStringList described;
    bool lpGroup = false;
    for (const QString &node : nodes) {
        QString group;
        described << Described(node, group);
        // Joining the group is advised only for a usblp node that belongs to lp; a usbfs node of
        // that group does not count.
        lpGroup = lpGroup || (node.startsWith(QLatin1String("/dev/usb/lp")) && group == QLatin1String("lp"));
    }
    QString text = QStringLiteral("no permission to open the USB printer: %1. ").arg(described.join(QLatin1String(", ")));
    if (lpGroup)
        text += QStringLiteral("Join the lp group (sudo usermod -aG lp $USER, then log in again); ");
    text += QStringLiteral("for the user at the seat, the udev rule 70-printer-settings.rules gives access "
                           "to the USB device (uaccess): install it, or, if it is installed, log in at the "
                           "seat (not over ssh) and plug the printer in again");
    return text;
}

void WarnIfUsbAccessDenied()
{
    static std::atomic<bool> told{false};
    if (told)
        return;
    // `told` is set only when there is something to report, so later calls scan again until then;
    // the exchange lets just one of several threads print.
    if (const QStringList nodes = DeniedUsbPrinterNodes(); !nodes.isEmpty() && !told.exchange(true))
        qWarning("%s", qUtf8Printable(UsbAccessAdvice(nodes)));
}
