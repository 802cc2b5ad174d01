// SPDX-License-Identifier: Apache-2.0
#include "platform/PrinterLock.h"

#include "platform/LockFolder.h"
#include "platform/Trace.h"

#include <QCoreApplication>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include <cerrno>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Lets processes take turns on a port, or share it for reading, through flock on one file per port
// that also names its holder. Acquire first looks in g_held: a port this process already holds is
// joined by raising its count, otherwise the file is opened, polled for the lock and given the
// holder text. A refused caller gets the text found in the file, parsed. Release takes back one
// count and closes the file at the last one; g_heldMutex guards the map throughout.
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr int kHolderTextLimit = 4096;

std::atomic<TLockOrigin> g_origin{TLockOrigin::Unknown};

// Locks this process holds: port name -> open lock file, nesting count and
// mode. A child made by fork() inherits the map but not the holding: its
// entries carry the parent's pid and are dropped there.
struct THeldLock {
    int fd = -1;
    int count = 0;
    pid_t pid = 0;
    bool exclusive = false;
    // False when the file could be opened read only: flock works on such a descriptor too, but the
    // holder text is neither written nor cleared.
    bool writable = false;
};
std::mutex g_heldMutex;
std::map<QString, THeldLock> g_held;

const char *OriginWord(TLockOrigin origin)
{
    switch (origin) {
    case TLockOrigin::Window: return "window";
    case TLockOrigin::CommandLine: return "cli";
    case TLockOrigin::CupsFilter: return "cups";
    case TLockOrigin::Unknown: break;
    }
    return "unknown";
}

// The inverse of OriginWord; an origin missing from this list reads back as Unknown.
TLockOrigin OriginOf(const QString &word)
{
    for (TLockOrigin origin : {TLockOrigin::Window, TLockOrigin::CommandLine, TLockOrigin::CupsFilter})
        if (word == QLatin1String(OriginWord(origin)))
            return origin;
    return TLockOrigin::Unknown;
}

// A user without a password database entry, or with one too long for the buffer, is named by
// number, for example "uid 1000".
QString UserName()
{
    char buffer[1024];
    struct passwd entry = {};
    struct passwd *found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("uid %1").arg(long(::geteuid()));
}

// One line per field; values cannot hold a line break.
QString OneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Action, program and user pass through here: three times 200 UTF-16 units at no more than 3
    // UTF-8 bytes each is 1800 bytes, well inside kHolderTextLimit.
    return text.left(200);
}

QByteArray HolderText(const QString &action, bool exclusive)
{
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationName()
                                                         : QStringLiteral("printer-settings");
    QStringList lines;
    lines << QStringLiteral("action=") + OneLine(action)
          << QStringLiteral("mode=") + (exclusive ? QStringLiteral("exclusive") : QStringLiteral("shared"))
          << QStringLiteral("origin=") + QLatin1String(OriginWord(g_origin.load()))
          << QStringLiteral("program=") + OneLine(program)
          << QStringLiteral("user=") + OneLine(UserName())
          << QStringLiteral("pid=%1").arg(long(::getpid()));
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QByteArray ReadAll(int fd)
{
    QByteArray text;
    char chunk[512];
    off_t offset = 0;
    // At 512 bytes a read, eight full reads reach the limit of 4096, so an oversized file cannot
    // fill the memory.
    while (text.size() < kHolderTextLimit) {
        const ssize_t got = ::pread(fd, chunk, sizeof chunk, offset);
        if (got <= 0)
            break;
        text.append(chunk, int(got));
        offset += got;
    }
    return text.left(kHolderTextLimit);
}

// The file is written by whoever held it; anything unreadable in it is
// left out rather than shown.
TLockHolder ParseHolder(const QByteArray &text)
{
    TLockHolder holder;
    for (const QByteArray &line : text.split('\n')) {
        const int equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1)).simplified();
        // A mode other than "shared" counts as exclusive, and a pid that is no number becomes 0,
        // which DescribeLockHolder leaves out.
        if (key == "action")
            holder.Action = value;
        else if (key == "mode")
            holder.Exclusive = value != QLatin1String("shared");
        else if (key == "origin")
            holder.Origin = OriginOf(value);
        else if (key == "program")
            holder.Program = value;
        else if (key == "user")
            holder.User = value;
        else if (key == "pid")
            holder.Pid = value.toLong();
    }
    return holder;
}

void WriteHolder(int fd, const QString &action, bool exclusive)
{
    const QByteArray text = HolderText(action, exclusive);
    // Truncating first keeps the tail of a longer earlier text from surviving behind a shorter
    // one.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.constData(), size_t(text.size()), 0) < 0)
        PS_TRACE("PrinterLock: the holder was not written (errno %d)", errno);
}

// flock with polling up to `waitMs`: true when taken.
bool LockWithin(int fd, int operation, int waitMs)
{
    // A negative wait counts as 0 and still gets one attempt. With 50 ms the tries fall at about
    // 0, 20, 40 and 60 ms, so the wait can overrun by about one poll interval.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

void Refuse(const QString &port, int fd, TLockHolder &holder)
{
    holder = ParseHolder(ReadAll(fd));
    PS_TRACE("PrinterLock: %s is held by %s", qUtf8Printable(port),
             qUtf8Printable(DescribeLockHolder(holder)));
}

} // namespace

void SetPrinterLockOrigin(TLockOrigin origin)
{
    g_origin.store(origin);
}

TLockOrigin PrinterLockOrigin()
{
    return g_origin.load();
}

QString PrinterLockFolder()
{
    return LockFolder::Path();
}

QString PrinterLockPath(const QString &port)
{
    return LockFolder::FileOf(port, QStringLiteral(".lock"));
}

bool HoldsPrinterLock(const QString &port)
{
    std::lock_guard<std::mutex> guard(g_heldMutex);
    const auto held = g_held.find(port);
    return held != g_held.end() && held->second.pid == ::getpid();
}

TPrinterLock::~TPrinterLock()
{
    Release();
}

bool TPrinterLock::Acquire(const QString &port, const QString &action, TLockHolder &holder,
                           TLockMode mode, int waitMs)
{
    // Must come before the guard: Release locks g_heldMutex itself, and one thread cannot lock a
    // std::mutex twice.
    Release();
    holder = TLockHolder();
    const bool exclusive = mode == TLockMode::Exclusive;
    std::lock_guard<std::mutex> guard(g_heldMutex);
    auto held = g_held.find(port);
    // The inherited descriptor shares its flock with the parent, so LOCK_UN would end the parent's
    // lock, while close drops just this process's reference.
    if (held != g_held.end() && held->second.pid != ::getpid()) {
        ::close(held->second.fd);
        g_held.erase(held);
        held = g_held.end();
    }
    if (held != g_held.end()) {
        THeldLock &lock = held->second;
        if (exclusive && !lock.exclusive) {
            // A read of this process becomes a write: the shared hold turns
            // exclusive once no other process reads.
            if (!LockWithin(lock.fd, LOCK_EX, waitMs)) {
                // A refused conversion may have dropped the shared hold.
                if (::flock(lock.fd, LOCK_SH | LOCK_NB) != 0)
                    PS_TRACE("PrinterLock: the read hold of %s was lost", qUtf8Printable(port));
                // The count is untouched and m_strPort still empty, so a later Release of this
                // object does nothing to the earlier holders' entry.
                Refuse(port, lock.fd, holder);
                return false;
            }
            lock.exclusive = true;
            if (lock.writable)
                WriteHolder(lock.fd, action, true);
        }
        // A shared request joins an exclusive hold as it is; the hold then stays exclusive until
        // the count reaches 0, since nothing converts it back.
        ++lock.count;
        m_strPort = port;
        return true;
    }
    const QString path = PrinterLockPath(port);
    if (path.isEmpty()) {
        holder.Problem = QStringLiteral("no folder for the printer lock");
        return false;
    }
    bool writable = false;
    const int fd = LockFolder::OpenShared(path, &writable);
    if (fd < 0) {
        holder.Problem = QStringLiteral("the printer lock file %1 cannot be used").arg(path);
        return false;
    }
    if (!LockWithin(fd, exclusive ? LOCK_EX : LOCK_SH, waitMs)) {
        Refuse(port, fd, holder);
        ::close(fd);
        return false;
    }
    // Written only once the lock is taken, so a refused process leaves the holder's text alone.
    // Among several readers the last to write is the one named.
    if (writable)
        WriteHolder(fd, action, exclusive);
    g_held[port] = THeldLock{fd, 1, ::getpid(), exclusive, writable};
    m_strPort = port;
    return true;
}

void TPrinterLock::Release()
{
    // An empty m_strPort marks an object that holds nothing, which makes a repeated Release
    // harmless; the port given to Acquire must therefore not be empty.
    if (m_strPort.isEmpty())
        return;
    std::lock_guard<std::mutex> guard(g_heldMutex);
    auto held = g_held.find(m_strPort);
    m_strPort.clear();
    if (held == g_held.end() || --held->second.count > 0)
        return;
    // The file stays: removing it while another process waits to open it
    // would let two holders lock two different files of one name. Its
    // holder text is cleared when no one else holds it.
    const int fd = held->second.fd;
    // LOCK_EX is granted only when no other process still reads. Clearing comes before LOCK_UN, or
    // it could wipe the text of the next holder.
    if (held->second.writable && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::ftruncate(fd, 0) != 0)
        PS_TRACE("PrinterLock: the holder was not cleared (errno %d)", errno);
    ::flock(fd, LOCK_UN);
    ::close(fd);
    g_held.erase(held);
}

// A Problem replaces the whole description. Otherwise action "Read settings" from CommandLine with
// program "tool", user "lp" and pid 42 gives "Read settings from the command line (tool, user lp,
// pid 42)", and an empty holder gives just "another program".
QString DescribeLockHolder(const TLockHolder &holder)
{
    if (!holder.Problem.isEmpty())
        return holder.Problem;
    QString text = holder.Action.isEmpty() ? QStringLiteral("another program") : holder.Action;
    switch (holder.Origin) {
    case TLockOrigin::Window: text += QStringLiteral(" from the window"); break;
    case TLockOrigin::CommandLine: text += QStringLiteral(" from the command line"); break;
    case TLockOrigin::CupsFilter: text += QStringLiteral(" from a CUPS command job"); break;
    case TLockOrigin::Unknown: break;
    }
    QStringList details;
    if (!holder.Program.isEmpty())
        details << holder.Program;
    if (!holder.User.isEmpty())
        details << QStringLiteral("user ") + holder.User;
    if (holder.Pid > 0)
        details << QStringLiteral("pid %1").arg(holder.Pid);
    if (!details.isEmpty())
        text += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}
