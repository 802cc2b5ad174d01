// SPDX-License-Identifier: Apache-2.0
#include "platform/PrinterLock.h"

#include <gtest/gtest.h>

#include <QString>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kPort = QStringLiteral("usb://Quillory/IJ-700?serial=A1");

// A child process that takes the lock of `port`, tells the parent through
// a pipe, and holds it until the parent closes its end.
class TChildHolder
{
public:
    explicit TChildHolder(const QString &port)
    {
        int ready[2], stop[2];
        if (::pipe(ready) != 0 || ::pipe(stop) != 0)
            return;
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::close(ready[0]);
            ::close(stop[1]);
            TPrinterLock lock;
            QString holder;
            const char answer = lock.Acquire(port, QStringLiteral("restore"), holder) ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            char byte;
            (void)!::read(stop[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(stop[0]);
        m_Stop = stop[1];
        char answer = 0;
        m_Held = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~TChildHolder() { Finish(); }
    bool Held() const { return m_Held; }
    void Finish()
    {
        if (m_Pid <= 0)
            return;
        ::close(m_Stop);
        ::waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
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
    QString holder;
    EXPECT_FALSE(lock.Acquire(kPort, QStringLiteral("clean"), holder));
    EXPECT_TRUE(holder.contains(QStringLiteral("restore, pid"))) << qPrintable(holder);
    EXPECT_TRUE(TPrinterLock::RefusalText(holder).contains(holder));

    // Another printer is free meanwhile.
    TPrinterLock other;
    EXPECT_TRUE(other.Acquire(QStringLiteral("usb://Quillory/IJ-700?serial=B2"), QString(), holder));

    child.Finish();
    EXPECT_TRUE(lock.Acquire(kPort, QStringLiteral("clean"), holder)) << qPrintable(holder);
}

TEST(PrinterLockTest, NestedHoldersOfOneProcessShareTheLockUntilTheLastLetsGo)
{
    TPrinterLock outer, inner;
    QString holder;
    ASSERT_TRUE(outer.Acquire(kPort, QStringLiteral("head change"), holder));
    ASSERT_TRUE(inner.Acquire(kPort, QStringLiteral("step"), holder));
    inner.Release();
    {
        TChildHolder child(kPort);
        EXPECT_FALSE(child.Held()) << "the outer holder still has the printer";
    }
    outer.Release();
    TChildHolder child(kPort);
    EXPECT_TRUE(child.Held());
}
