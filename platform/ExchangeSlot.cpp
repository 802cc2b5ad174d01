// SPDX-License-Identifier: Apache-2.0
#include "platform/ExchangeSlot.h"

#include "platform/LockFolder.h"
#include "platform/Trace.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Lets one exchange at a time run per port, using flock() on a file whose content is the reply
// deadline as decimal text. Enter takes the lock, sleeps through what is left of a recorded
// window, erases it and keeps the descriptor in m_fd. ReplyMissed writes a deadline through that
// descriptor, so it has to come before Leave. An empty or unparsable file reads as 0, meaning no
// window.
constexpr auto kPollInterval = std::chrono::milliseconds(10);

int64_t MonotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t ReadDeadline(int fd)
{
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0)
        return 0;
    bool ok = false;
    const int64_t deadline = QByteArray(text, int(got)).trimmed().toLongLong(&ok);
    return ok ? deadline : 0;
}

void WriteDeadline(int fd, int64_t deadline)
{
    const QByteArray text = deadline > 0 ? QByteArray::number(qlonglong(deadline)) + '\n' : QByteArray();
    // Without the truncation, "950\n" written over "12345\n" would leave "950\n5\n", which does
    // not parse and so would read as no window.
    if (::ftruncate(fd, 0) != 0 || (!text.isEmpty() && ::pwrite(fd, text.constData(), size_t(text.size()), 0) < 0))
        PS_TRACE("ExchangeSlot: the reply window was not recorded (errno %d)", errno);
}

} // namespace

TExchangeSlot::~TExchangeSlot()
{
    Leave();
}

bool TExchangeSlot::Enter(const QString &port, int waitMs)
{
    // A slot already held is given up first, even when the new one then cannot be had.
    Leave();
    m_WaitedMs = 0;
    const QString path = LockFolder::FileOf(port, QStringLiteral(".exchange"));
    bool writable = false;
    const int fd = path.isEmpty() ? -1 : LockFolder::OpenShared(path, &writable);
    if (fd < 0) {
        PS_TRACE("ExchangeSlot: the exchange file of %s cannot be used", qUtf8Printable(port));
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Tested after a failed try, so a waitMs of 0 still makes one attempt. An error other than
        // a busy lock or a signal ends the wait at once.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            PS_TRACE("ExchangeSlot: another exchange with %s did not end in time", qUtf8Printable(port));
            ::close(fd);
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    m_fd = fd;
    const int64_t windowEnd = ReadDeadline(fd);
    // The cap also covers a deadline left from before a reboot, when the monotonic clock started
    // again: 500000 read at clock 20000 waits 60000 ms, not 480000.
    const int64_t remaining = std::min<int64_t>(windowEnd - MonotonicMs(), kLongestWindowMs);
    if (remaining > 0) {
        PS_TRACE("ExchangeSlot: waiting %d ms for a late reply of %s", int(remaining), qUtf8Printable(port));
        std::this_thread::sleep_for(std::chrono::milliseconds(remaining));
        m_WaitedMs = int(remaining);
    }
    // Erased after the sleep, so if this process ends while waiting, the next holder still finds
    // the window.
    if (windowEnd != 0 && writable)
        WriteDeadline(fd, 0);
    return true;
}

void TExchangeSlot::ReplyMissed(int timeoutMs)
{
    if (m_fd < 0 || timeoutMs <= 0)
        return;
    const int64_t end = MonotonicMs() + std::min(timeoutMs, kLongestWindowMs);
    // The later deadline wins: with 9000 recorded, a timeout of 1000 at clock 5000 gives 6000, and
    // 9000 stays.
    WriteDeadline(m_fd, std::max(end, ReadDeadline(m_fd)));
}

void TExchangeSlot::Leave()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

int ReplyWindowRemainingMs(const QString &port)
{
    const QString path = LockFolder::FileOf(port, QStringLiteral(".exchange"));
    const int fd = path.isEmpty() ? -1 : LockFolder::OpenShared(path);
    if (fd < 0)
        return 0;
    const int64_t remaining = ReadDeadline(fd) - MonotonicMs();
    ::close(fd);
    return int(std::clamp<int64_t>(remaining, 0, TExchangeSlot::kLongestWindowMs));
}
