// SPDX-License-Identifier: Apache-2.0
#include "platform/FileLock.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes an flock() by polling without blocking, because flock() itself has no timeout. The open
// descriptor is the lock: Acquire stores it in m_fd after success, and Release unlocks, closes and
// resets it to -1, so releasing twice does no harm.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

} // namespace

int OpenOwnLockFile(const QString &path)
{
    const QByteArray name = path.toLocal8Bit();
    // O_CLOEXEC keeps a program started by this process from inheriting the descriptor and holding
    // the lock on.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat info = {};
    // Checks the descriptor rather than the path, so the answer concerns the very file that was
    // opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TFileLock::~TFileLock()
{
    Release();
}

bool TFileLock::Acquire(const QString &path, int timeoutMs)
{
    Release();
    const int fd = OpenOwnLockFile(path);
    if (fd < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kPollInterval);
    }
    ::close(fd);
    return false;
}

void TFileLock::Release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
