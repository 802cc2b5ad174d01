// SPDX-License-Identifier: Apache-2.0
#include "platform/PrinterLock.h"

#include "platform/FileLock.h"

#include "platform/Trace.h"
#include "platform/WorkFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <mutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Locks this process holds: port name -> open lock file and nesting count.
// A child made by fork() inherits the map but not the holding: its entries
// carry the parent's pid and are dropped there.
struct THeldLock {
    int fd = -1;
    int count = 0;
    pid_t pid = 0;
};
std::mutex g_heldMutex;
std::map<QString, THeldLock> g_held;

QByteArray ReadAll(int fd)
{
    QByteArray text;
    char chunk[256];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, chunk, sizeof chunk, offset);
        if (got <= 0 || text.size() > 4096)
            break;
        text.append(chunk, int(got));
        offset += got;
    }
    return text;
}

// "PROGRAM ACTION, pid N": what a refused writer is told about the holder.
QByteArray HolderLine(const QString &action)
{
    QString program = QCoreApplication::instance() ? QCoreApplication::applicationName()
                                                   : QStringLiteral("printer-settings");
    QString line = program;
    if (!action.isEmpty())
        line += QLatin1Char(' ') + action;
    line += QStringLiteral(", pid %1").arg(long(::getpid()));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.toUtf8();
}

void WriteHolder(int fd, const QString &action)
{
    const QByteArray line = HolderLine(action);
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, line.constData(), size_t(line.size()), 0) < 0)
        PS_TRACE("PrinterLock: the holder line was not written (errno %d)", errno);
}

} // namespace

QString PrinterLockPath(const QString &port)
{
    QString base;
    if (!WorkFolder::PrivateBase(base))
        return QString();
    const QByteArray hash = QCryptographicHash::hash(port.toUtf8(), QCryptographicHash::Sha1).toHex();
    return base + QStringLiteral("/printer-locks/") + QString::fromLatin1(hash.left(24)) +
           QStringLiteral(".lock");
}

TPrinterLock::~TPrinterLock()
{
    Release();
}

bool TPrinterLock::Acquire(const QString &port, const QString &action, QString &holder)
{
    Release();
    holder.clear();
    std::lock_guard<std::mutex> guard(g_heldMutex);
    auto held = g_held.find(port);
    if (held != g_held.end() && held->second.pid != ::getpid()) {
        ::close(held->second.fd);
        g_held.erase(held);
        held = g_held.end();
    }
    if (held != g_held.end()) {
        ++held->second.count;
        m_strPort = port;
        return true;
    }
    const QString path = PrinterLockPath(port);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()) ||
        ::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0700) != 0) {
        holder = QStringLiteral("no private runtime folder for the printer lock");
        return false;
    }
    const int fd = OpenOwnLockFile(path);
    if (fd < 0) {
        holder = QStringLiteral("the printer lock file %1 cannot be used").arg(path);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const QByteArray line = ReadAll(fd).trimmed();
        ::close(fd);
        holder = line.isEmpty() ? QStringLiteral("another process") : QString::fromUtf8(line);
        PS_TRACE("PrinterLock: %s is held by %s", qUtf8Printable(port), qUtf8Printable(holder));
        return false;
    }
    WriteHolder(fd, action);
    g_held[port] = THeldLock{fd, 1, ::getpid()};
    m_strPort = port;
    return true;
}

void TPrinterLock::Release()
{
    if (m_strPort.isEmpty())
        return;
    std::lock_guard<std::mutex> guard(g_heldMutex);
    auto held = g_held.find(m_strPort);
    m_strPort.clear();
    if (held == g_held.end() || --held->second.count > 0)
        return;
    // The file stays: removing it while another process waits to open it
    // would let two holders lock two different files of one name.
    if (::ftruncate(held->second.fd, 0) != 0)
        PS_TRACE("PrinterLock: the holder line was not cleared (errno %d)", errno);
    ::flock(held->second.fd, LOCK_UN);
    ::close(held->second.fd);
    g_held.erase(held);
}

QString TPrinterLock::RefusalText(const QString &holder)
{
    return QStringLiteral("The printer is in use by %1; nothing was sent.").arg(holder);
}
