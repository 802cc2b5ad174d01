// SPDX-License-Identifier: Apache-2.0
#include "platform/SingleInstance.h"

#include "platform/WorkFolder.h"

#include <QLockFile>
#include <QSysInfo>

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Tells through a QLockFile whether a main view already runs. The constructor only settles the
// path; Acquire takes the lock, and Release or destruction gives it up. Without a usable folder
// m_Lock stays null, so Acquire and IsHeld give false and Release does nothing.
// AnotherMainViewRuns needs no instance: it reads the holder from the file.
const char *const kLockName = "TfrmMainView2.lock";

bool ProcessIsAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 delivers nothing and only tests the pid; EPERM means the process exists but may not
    // be signalled by this user.
    return kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

TSingleInstance::TSingleInstance(const QString &folder)
{
    const QString path = LockFilePath(folder);
    if (path.isEmpty())
        return;
    m_Lock = std::make_unique<QLockFile>(path);
    // A main view may live for days: the lock is stale only when its
    // process is gone, never because of its age.
    m_Lock->setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::Acquire()
{
    if (!m_Lock)
        return false;
    return m_Lock->isLocked() || m_Lock->tryLock(0);
}

void TSingleInstance::Release()
{
    if (m_Lock && m_Lock->isLocked())
        m_Lock->unlock();
}

bool TSingleInstance::IsHeld() const { return m_Lock && m_Lock->isLocked(); }

bool TSingleInstance::AnotherMainViewRuns(const QString &folder)
{
    const QString path = LockFilePath(folder);
    if (path.isEmpty())
        return false;
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (!QLockFile(path).getLockInfo(&pid, &hostName, &appName))
        return false;
    const bool thisHost = hostName.isEmpty() || hostName == QSysInfo::machineHostName();
    // A pid means something only on its own machine, and this process's own lock does not count as
    // another.
    return thisHost && pid != qint64(getpid()) && ProcessIsAlive(pid);
}

QString TSingleInstance::LockFilePath(const QString &folder)
{
    QString base = folder;
    if (base.isEmpty() && !WorkFolder::PrivateBase(base))
        return QString();
    return base + "/" + kLockName;
}
