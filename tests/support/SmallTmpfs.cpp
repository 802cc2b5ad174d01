// SPDX-License-Identifier: Apache-2.0
#include "tests/support/SmallTmpfs.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
const char kFiller[] = ".filler";
}

// Each failure stores its reason and returns with m_Mounted still false, so the destructor
// unmounts only what was really mounted here.
TSmallTmpfs::TSmallTmpfs(qint64 bytes)
{
    if (!m_Dir.isValid()) {
        m_Unavailable = QStringLiteral("no temporary folder");
        return;
    }
    if (::geteuid() != 0) {
        m_Unavailable = QStringLiteral("mounting a small tmpfs needs root");
        return;
    }
    // The default of 64 * 1024 gives "size=65536,mode=0777"; the mode lets processes of other
    // users create files in the mounted root too.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    if (::mount("tmpfs", QFile::encodeName(m_Dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        != 0) {
        m_Unavailable = QStringLiteral("mount tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_Mounted = true;
}

// This body runs before m_Dir is destroyed, so the mount is detached before QTemporaryDir removes
// the folder. MNT_DETACH succeeds even while a file in it is still open.
TSmallTmpfs::~TSmallTmpfs()
{
    if (m_Mounted)
        ::umount2(QFile::encodeName(m_Dir.path()).constData(), MNT_DETACH);
}

qint64 TSmallTmpfs::FreeBytes() const
{
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(m_Dir.path()).constData(), &fs) != 0)
        return -1;
    // f_bavail counts blocks of f_frsize bytes, hence the product.
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

bool TSmallTmpfs::FillLeaving(qint64 bytes)
{
    // O_APPEND lets a later call go on growing the same filler.
    const int fd = ::open(QFile::encodeName(FilePath(QLatin1String(kFiller))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray page(4096, 'f');
    bool ok = true;
    // The free space is asked again each round because tmpfs hands out whole pages. With 4096-byte
    // pages, 8192 free and 5000 to leave, the chunk is 3192 bytes but takes a page, so 4096 stay
    // free and the loop ends.
    while (FreeBytes() > bytes) {
        const qint64 chunk = qMin<qint64>(page.size(), FreeBytes() - bytes);
        if (::write(fd, page.constData(), size_t(chunk)) != chunk) {
            // Running out of space counts as success only when a full file system was asked for.
            ok = bytes == 0 && errno == ENOSPC;
            break;
        }
    }
    ::close(fd);
    return ok && FreeBytes() <= bytes;
}

QStringList TSmallTmpfs::Entries() const
{
    QStringList names = QDir(m_Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QLatin1String(kFiller));
    return names;
}
