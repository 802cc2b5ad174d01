// SPDX-License-Identifier: Apache-2.0
#include "platform/SingleInstance.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

// Another process that holds the lock in a folder until told to stop.
class THolderProcess
{
public:
    // Returns true only once the helper has said "held", so the lock is in place before the test
    // goes on. "busy", no output or a failed start give false.
    bool Start(const QString &folder)
    {
        m_Process.start(testsupport::binPath("ps-single-instance-holder"), {folder});
        if (!m_Process.waitForStarted(30000))
            return false;
        // Output may arrive in pieces, so this waits for a whole line. The loop also ends when the
        // helper exits or stays silent for 30 seconds.
        while (!m_Process.canReadLine() && m_Process.waitForReadyRead(30000)) {
        }
        return m_Process.readLine().trimmed() == "held";
    }

    void Finish()
    {
        // The helper reads its input until end of file; closing the channel lets it leave main()
        // normally, and its lock object is destroyed on the way.
        m_Process.closeWriteChannel();
        m_Process.waitForFinished(30000);
    }

    void Kill()
    {
        // Unlike Finish(), this gives the helper no chance to run destructors, so its lock file
        // stays behind.
        m_Process.kill();
        m_Process.waitForFinished(30000);
    }

    // Reached with a live helper when a failed ASSERT leaves the test early.
    ~THolderProcess()
    {
        if (m_Process.state() != QProcess::NotRunning)
            Kill();
    }

private:
    QProcess m_Process;
};

class SingleInstanceTest : public ::testing::Test
{
protected:
    // A new folder for each test, so no lock file carries over from one to the next.
    QTemporaryDir m_Dir;
    QString LockFile() const { return TSingleInstance::LockFilePath(m_Dir.path()); }
};

TEST_F(SingleInstanceTest, LockIsNamedAfterTheMainViewInThePrivateBase)
{
    EXPECT_EQ(TSingleInstance::LockFilePath(),
              QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")) + "/TfrmMainView2.lock");
}

TEST_F(SingleInstanceTest, OneHolderAtATimeInOneProcess)
{
    // Two objects on one folder compete even within a process: the lock belongs to the object, not
    // to the process.
    TSingleInstance first(m_Dir.path());
    TSingleInstance second(m_Dir.path());
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.IsHeld());
    EXPECT_TRUE(first.Acquire());   // taking it again is harmless
    EXPECT_FALSE(second.Acquire());

    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_FALSE(QFileInfo::exists(LockFile()));
    EXPECT_TRUE(second.Acquire());
}

TEST_F(SingleInstanceTest, LockIsReleasedWhenTheHolderGoes)
{
    {
        TSingleInstance holder(m_Dir.path());
        ASSERT_TRUE(holder.Acquire());
    }
    TSingleInstance next(m_Dir.path());
    EXPECT_TRUE(next.Acquire());
}

TEST_F(SingleInstanceTest, AskingNeverTakesTheLock)
{
    EXPECT_FALSE(TSingleInstance::AnotherMainViewRuns(m_Dir.path()));
    // The question must leave no file behind, or it would itself look like a holder's trace.
    EXPECT_FALSE(QFileInfo::exists(LockFile()));

    // Our own main view is not "another" one.
    TSingleInstance own(m_Dir.path());
    ASSERT_TRUE(own.Acquire());
    EXPECT_FALSE(TSingleInstance::AnotherMainViewRuns(m_Dir.path()));
    EXPECT_TRUE(own.IsHeld());
}

TEST_F(SingleInstanceTest, MainViewOfAnotherProcessIsSeen)
{
    THolderProcess other;
    ASSERT_TRUE(other.Start(m_Dir.path()));
    EXPECT_TRUE(TSingleInstance::AnotherMainViewRuns(m_Dir.path()));
    TSingleInstance mine(m_Dir.path());
    EXPECT_FALSE(mine.Acquire());
    // Asking did not disturb the other holder.
    EXPECT_TRUE(TSingleInstance::AnotherMainViewRuns(m_Dir.path()));

    other.Finish();
    // Finish() has waited for the helper's end, so the answer can't depend on timing.
    EXPECT_FALSE(TSingleInstance::AnotherMainViewRuns(m_Dir.path()));
    EXPECT_TRUE(mine.Acquire());
}

// A main view may stay open for days: an old lock of a live process holds.
TEST_F(SingleInstanceTest, OldLockOfLiveProcessStillHolds)
{
    THolderProcess other;
    ASSERT_TRUE(other.Start(m_Dir.path()));
    // setFileTime() works on an open file only. The lock file itself is kept; just its age
    // changes, to three days.
    QFile lock(LockFile());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                 QFileDevice::FileModificationTime));
    lock.close();

    EXPECT_TRUE(TSingleInstance::AnotherMainViewRuns(m_Dir.path()));
    TSingleInstance mine(m_Dir.path());
    EXPECT_FALSE(mine.Acquire());
}

TEST_F(SingleInstanceTest, LockLeftByCrashedProcessIsTakenOver)
{
    THolderProcess crashed;
    ASSERT_TRUE(crashed.Start(m_Dir.path()));
    crashed.Kill();
    // Makes sure there is a leftover file, without which the take-over below would be an ordinary
    // Acquire().
    ASSERT_TRUE(QFileInfo::exists(LockFile()));

    EXPECT_FALSE(TSingleInstance::AnotherMainViewRuns(m_Dir.path()));
    TSingleInstance mine(m_Dir.path());
    EXPECT_TRUE(mine.Acquire());
}

TEST_F(SingleInstanceTest, UnusableFolderGivesNoLock)
{
    // Two levels are missing, so the lock file can't be created. That is a failed Acquire(), yet
    // no sign of another main view.
    const QString missing = m_Dir.path() + "/missing/deeper";
    TSingleInstance lock(missing);
    EXPECT_FALSE(lock.Acquire());
    EXPECT_FALSE(TSingleInstance::AnotherMainViewRuns(missing));
}

} // namespace
