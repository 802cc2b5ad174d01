// SPDX-License-Identifier: Apache-2.0
#include "platform/LockFolder.h"

#include "platform/Trace.h"
#include "platform/WorkFolder.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LockFolder {
namespace {

const char kDefaultFolder[] = "/run/lock/printer-settings";

// A folder every user may lock in: a real folder (no link) that is ours or
// root's, or sticky and writable by all (as the package creates it, or as
// a first user created it), and that we may create files in.
bool UsableByAll(const QByteArray &path)
{
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    const bool trustedOwner = info.st_uid == 0 || info.st_uid == ::geteuid();
    const bool openToAll = (info.st_mode & (S_ISVTX | S_IWOTH | S_IXOTH)) == (S_ISVTX | S_IWOTH | S_IXOTH);
    if (!openToAll && !trustedOwner)
        return false;
    return ::access(path.constData(), W_OK | X_OK) == 0;
}

// Creates a missing folder sticky and open to all users, as the package's
// tmpfiles.d entry does; false when the parent does not allow it.
bool CreateOpenToAll(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0700) != 0)
        return errno == EEXIST;
    if (::chmod(path.constData(), 01777) != 0) {
        ::rmdir(path.constData());
        return false;
    }
    return true;
}

QString PrivateFallback(const QString &wanted)
{
    static bool traced = false;
    if (!traced) {
        traced = true;
        PS_TRACE("PrinterLock: %s cannot be used by every user; printer locks hold for this user only",
                 qUtf8Printable(wanted));
    }
    QString base;
    if (!WorkFolder::PrivateBase(base))
        return QString();
    const QString folder = base + QStringLiteral("/printer-locks");
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat info = {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return QString();
    return folder;
}

} // namespace

QString Path()
{
    const QByteArray fromEnvironment = qgetenv("PRINTER_SETTINGS_LOCK_DIR");
    const QString wanted = fromEnvironment.isEmpty() ? QString::fromLatin1(kDefaultFolder)
                                                     : QFile::decodeName(fromEnvironment);
    const QByteArray name = QFile::encodeName(wanted);
    if (UsableByAll(name) || (CreateOpenToAll(name) && UsableByAll(name)))
        return wanted;
    return PrivateFallback(wanted);
}

QString FileOf(const QString &port, const QString &suffix)
{
    const QString folder = Path();
    if (folder.isEmpty())
        return QString();
    const QByteArray hash = QCryptographicHash::hash(port.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QLatin1Char('/') + QString::fromLatin1(hash.left(24)) + suffix;
}

int OpenShared(const QString &path, bool *writable)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool canWrite = true;
        int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == EACCES) {
            canWrite = false;
            fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST)
                continue;   // another process created it meanwhile: open that one
            if (fd >= 0 && ::fchmod(fd, 0666) != 0)
                PS_TRACE("PrinterLock: %s stays private to its creator", qUtf8Printable(path));
        }
        if (fd < 0)
            return -1;
        struct stat info = {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return -1;
        }
        if (writable)
            *writable = canWrite;
        return fd;
    }
    return -1;
}

} // namespace LockFolder
