// SPDX-License-Identifier: Apache-2.0
#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file that is really replaced: the target of a symbolic link (followed
// to its end), else the path itself.
QString RealTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    // A dangling link: write where it points, as opening it for writing would.
    return target.isEmpty() ? info.symLinkTarget() : target;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const char *data, qint64 size, int &error)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced (some
// network file systems) does not make the write fail.
void SyncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool Write(const QString &path, const QByteArray &bytes, QString &error)
{
    if (path.isEmpty()) {
        error = Reason(ENOENT);
        return false;
    }
    const QByteArray target = QFile::encodeName(RealTarget(path));
    const QFileInfo targetInfo(QFile::decodeName(target));
    const QByteArray folder = QFile::encodeName(targetInfo.absolutePath());
    if (targetInfo.isDir()) {
        error = Reason(EISDIR);
        return false;
    }

    QByteArray temporary = folder + "/." + QFile::encodeName(targetInfo.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Reason(errno);
        return false;
    }

    struct stat existing;
    const mode_t mode = ::stat(target.constData(), &existing) == 0 ? (existing.st_mode & 07777)
                                                                    : NewFileMode();
    int failure = 0;
    bool ok = ::fchmod(fd, mode) == 0 || (failure = errno, false);
    ok = ok && WriteAll(fd, bytes.constData(), bytes.size(), failure);
    ok = ok && (::fsync(fd) == 0 || (failure = errno, false));
    // close() reports delayed write errors of some file systems (NFS).
    const bool closed = ::close(fd) == 0;
    if (ok && !closed)
        failure = errno, ok = false;
    ok = ok && (::rename(temporary.constData(), target.constData()) == 0 || (failure = errno, false));
    if (!ok) {
        ::unlink(temporary.constData());
        error = Reason(failure ? failure : EIO);
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QString error;
    return Write(path, bytes, error);
}

} // namespace WholeFile
