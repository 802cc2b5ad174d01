// SPDX-License-Identifier: Apache-2.0
#include "platform/ExchangeSlot.h"
#include "platform/PrinterLock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks with real processes how a printer's lock is shared, refused, upgraded and given back, and
// how a missed reply delays the next exchange. TChildHolder forks a child that takes the lock and
// answers over one pipe, then sleeps on a second one, so the parent decides when the lock goes.
// The tests set such children against TPrinterLock objects of their own process. They share kPort,
// so a lock left behind by one test could disturb the next.
const QString kPort = QStringLiteral("usb://Quillory/IJ-700?serial=A1");

// A child process that takes the lock of `port`, tells the parent through
// a pipe, and holds it until the parent closes its end (or kills it).
class TChildHolder
{
public:
    explicit TChildHolder(const QString &port, TLockMode mode = TLockMode::Exclusive,
                          const QString &action = QStringLiteral("restore"))
    {
        // The child answers through `ready` and waits on `stop`. Each side closes the ends it does
        // not use, because a read sees end of file only when every copy of the write end is
        // closed.
        int ready[2], stop[2];
        if (::pipe(ready) != 0 || ::pipe(stop) != 0)
            return;
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::close(ready[0]);
            ::close(stop[1]);
            // Set after the fork, so it changes the child's copy alone; the first test looks for
            // this origin in what the refused process is told.
            SetPrinterLockOrigin(TLockOrigin::CommandLine);
            TPrinterLock lock;
            TLockHolder holder;
            const char answer = lock.Acquire(port, action, holder, mode, 0) ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            // Blocks until the parent closes its end, which makes read() return 0; the byte itself
            // is not used. _exit() then skips the destructors and exit handlers copied from the
            // parent, so the lock goes with the process.
            char byte;
            (void)!::read(stop[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(stop[0]);
        m_Stop = stop[1];
        char answer = 0;
        // Waits until the child has tried, so Held() is settled when the constructor returns. A
        // child that dies first gives end of file and counts as not held.
        m_Held = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~TChildHolder() { Finish(); }
    bool Held() const { return m_Held; }
    pid_t Pid() const { return m_Pid; }
    // Closing the pipe wakes the child, and waitpid() returns once it has ended, so a lock taken
    // right afterwards does not race with it. A second call, such as the destructor's after an
    // explicit Finish(), does nothing because m_Pid is back to -1.
    void Finish()
    {
        if (m_Pid <= 0)
            return;
        ::close(m_Stop);
        ::waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }
    // Needs a running child, which the caller makes sure of through Held(). Finish() then reaps
    // it.
    void Kill()
    {
        ::kill(m_Pid, SIGKILL);
        Finish();
    }

private:
    pid_t m_Pid = -1;
    int m_Stop = -1;
    bool m_Held = false;
};

} // namespace

TEST(PrinterLockTest, SecondProcessIsRefusedAndToldWhoHoldsThePrinter)
{
    TChildHolder child(kPort);
    ASSERT_TRUE(child.Held());
    TPrinterLock lock;
    TLockHolder holder;
    EXPECT_FALSE(lock.Acquire(kPort, QStringLiteral("clean"), holder, TLockMode::Exclusive, 0));
    EXPECT_EQ(holder.Action, QStringLiteral("restore"));
    EXPECT_EQ(holder.Origin, TLockOrigin::CommandLine);
    EXPECT_EQ(holder.Pid, long(child.Pid()));
    EXPECT_FALSE(holder.User.isEmpty());
    // Being refused by another holder is not reported as a problem.
    EXPECT_TRUE(holder.Problem.isEmpty());
    EXPECT_TRUE(DescribeLockHolder(holder).startsWith(QStringLiteral("restore from the command line (")))
        << qPrintable(DescribeLockHolder(holder));

    // A read is refused as well while the printer is written to.
    EXPECT_FALSE(lock.Acquire(kPort, QStringLiteral("read"), holder, TLockMode::Shared, 0));

    // Another printer is free meanwhile.
    TPrinterLock other;
    EXPECT_TRUE(other.Acquire(QStringLiteral("usb://Quillory/IJ-700?serial=B2"), QString(), holder));

    child.Finish();
    EXPECT_TRUE(lock.Acquire(kPort, QStringLiteral("clean"), holder)) << qPrintable(DescribeLockHolder(holder));
}

TEST(PrinterLockTest, NestedHoldersOfOneProcessShareTheLockUntilTheLastLetsGo)
{
    TPrinterLock outer, inner;
    TLockHolder holder;
    ASSERT_TRUE(outer.Acquire(kPort, QStringLiteral("head-change"), holder));
    // A read inside a write of the same process is granted, and letting it go must not free the
    // printer under the outer holder.
    ASSERT_TRUE(inner.Acquire(kPort, QStringLiteral("read"), holder, TLockMode::Shared));
    inner.Release();
    {
        // Forked while the parent holds the lock, the child starts with a copy of the parent's
        // memory; the refusal shows that this copy does not pass for a lock of its own.
        TChildHolder child(kPort);
        EXPECT_FALSE(child.Held()) << "the outer holder still has the printer";
    }
    outer.Release();
    TChildHolder child(kPort);
    EXPECT_TRUE(child.Held());
}

TEST(PrinterLockTest, ReadersShareThePrinterAndKeepWritersOut)
{
    TChildHolder reader(kPort, TLockMode::Shared, QStringLiteral("read"));
    ASSERT_TRUE(reader.Held());
    TChildHolder secondReader(kPort, TLockMode::Shared, QStringLiteral("read"));
    EXPECT_TRUE(secondReader.Held());
    // The second reader must go first: its child inherited a copy of the first reader's stop pipe,
    // and while that copy is open the first child sees no end of file and Finish() would wait.
    secondReader.Finish();

    TPrinterLock writer;
    TLockHolder holder;
    EXPECT_FALSE(writer.Acquire(kPort, QStringLiteral("set"), holder, TLockMode::Exclusive, 0));
    EXPECT_EQ(holder.Action, QStringLiteral("read"));
    EXPECT_FALSE(holder.Exclusive);

    // A read of this process turns into a write once the other reader left.
    TPrinterLock read;
    ASSERT_TRUE(read.Acquire(kPort, QStringLiteral("read"), holder, TLockMode::Shared, 0));
    // This process already reads through `read`, so `writer` asks for an upgrade, which the other
    // process's read blocks.
    EXPECT_FALSE(writer.Acquire(kPort, QStringLiteral("set"), holder, TLockMode::Exclusive, 0));
    EXPECT_TRUE(HoldsPrinterLock(kPort)) << "a refused upgrade keeps the read";
    reader.Finish();
    // `read` is still held here: a process's own read does not stand in the way of its write.
    EXPECT_TRUE(writer.Acquire(kPort, QStringLiteral("set"), holder, TLockMode::Exclusive, 0));
    TChildHolder late(kPort, TLockMode::Shared, QStringLiteral("read"));
    EXPECT_FALSE(late.Held());
}

TEST(PrinterLockTest, AKilledHolderFreesThePrinter)
{
    TChildHolder child(kPort, TLockMode::Exclusive, QStringLiteral("clean"));
    ASSERT_TRUE(child.Held());
    child.Kill();
    TPrinterLock lock;
    TLockHolder holder;
    EXPECT_TRUE(lock.Acquire(kPort, QStringLiteral("clean"), holder, TLockMode::Exclusive, 0));
}

TEST(PrinterLockTest, AMissingFolderIsCreatedOpenToEveryUserAndItsFilesToo)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString folder = parent.path() + QStringLiteral("/printer-settings");
    const QByteArray previous = qgetenv("PRINTER_SETTINGS_LOCK_DIR");
    qputenv("PRINTER_SETTINGS_LOCK_DIR", QFile::encodeName(folder));
    TPrinterLock lock;
    TLockHolder holder;
    ASSERT_TRUE(lock.Acquire(kPort, QStringLiteral("set"), holder));
    EXPECT_EQ(PrinterLockFolder(), folder);
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // A plain mkdir() under a umask of 022 would give 0755, so the exact mode shows that the umask
    // does not decide it. The mask 07777 keeps the sticky bit in the comparison.
    EXPECT_EQ(info.st_mode & 07777, 01777u);
    ASSERT_EQ(::stat(QFile::encodeName(PrinterLockPath(kPort)).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666u);
    lock.Release();

    // A folder others could take over (writable by all, not sticky, of
    // another owner) is not used: the locks fall back to the private base.
    if (::geteuid() == 0) {
        // Handing a folder to another owner takes root. The chmod() is needed because the umask
        // may take bits from the mode given to mkdir().
        const QString open = parent.path() + QStringLiteral("/open");
        ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
        ASSERT_EQ(::chown(QFile::encodeName(open).constData(), 65534, 65534), 0);
        qputenv("PRINTER_SETTINGS_LOCK_DIR", QFile::encodeName(open));
        EXPECT_TRUE(PrinterLockFolder().endsWith(QStringLiteral("/printer-locks"))) << qPrintable(PrinterLockFolder());
    }
    qputenv("PRINTER_SETTINGS_LOCK_DIR", previous);
}

TEST(PrinterLockTest, AMissedReplyHoldsTheNextExchangeOfAnyProcessForItsWindow)
{
    {
        // The block ends this exchange before the child starts, so only the reply window is left
        // to hold the child back.
        TExchangeSlot slot;
        ASSERT_TRUE(slot.Enter(kPort));
        EXPECT_EQ(slot.WindowWaitedMs(), 0);
        slot.ReplyMissed(400);
    }
    // Leaves slack for the time already gone since the window of 400 ms opened; the child's limit
    // of 250 ms does the same.
    EXPECT_GT(ReplyWindowRemainingMs(kPort), 200);

    // Another process waits the window out.
    const pid_t child = ::fork();
    // The child reports by exit code, since a failed expectation inside it would not reach the
    // parent's test result.
    if (child == 0) {
        QElapsedTimer timer;
        timer.start();
        TExchangeSlot slot;
        const bool entered = slot.Enter(kPort);
        ::_exit(entered && timer.elapsed() >= 250 ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The window was closed by that exchange: the next one goes at once.
    EXPECT_EQ(ReplyWindowRemainingMs(kPort), 0);
    // Held until the test ends, so the process forked below meets a running exchange.
    TExchangeSlot slot;
    ASSERT_TRUE(slot.Enter(kPort));
    EXPECT_EQ(slot.WindowWaitedMs(), 0);

    // While one exchange runs, another one of any process waits for it.
    const pid_t blocked = ::fork();
    if (blocked == 0) {
        // The exit codes are turned round here: 0 means that Enter() gave up, 1 that it got in.
        TExchangeSlot second;
        ::_exit(second.Enter(kPort, 100) ? 1 : 0);
    }
    ::waitpid(blocked, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
