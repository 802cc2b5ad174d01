// SPDX-License-Identifier: Apache-2.0
// The maintenance actions against the printer emulator on a virtual USB
// port (spooler double, real driver data channel and USB status), with the
// emulator's log as the witness of every byte sent. Waits run on the fake
// clock; the emulator's actions end at once (0 s) unless a test says so.

#include "tests/functions/MaintenanceTestSupport.h"
#include "tests/integration/CommEmulator.h"
#include "tests/support/FakeClock.h"
#include "tests/unit/comm/FakeSpooler.h"

#include "base/GlobalString.h"
#include "functions/FunctionTexts.h"
#include "functions/HeadSerial.h"
#include "functions/MaintenanceCommands.h"
#include "functions/NozzleCheck.h"
#include "functions/TimeData.h"

#include <gtest/gtest.h>

#include "platform/PrinterLock.h"

#include <QDateTime>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Runs maintenance actions end to end and compares the writes logged by the emulator, the messages
// recorded by the user double and the stored cleaning record. Start comes first: it creates the
// emulator and the status reader, registers the printer and resets the global state. Actions then
// builds the object under test around them. Parameterised fixtures add tables for exact bytes, for
// refusals and for the ways a wait can end, the last with a scripted status in place of the
// emulator's. A test that sets the head serial does so after Start, because of the reset.
const QString kPrinter = QStringLiteral("IJ");

// Gives the spelling of the emulator's log, upper case pairs with one blank between them and none
// at the end. Two results that are joined therefore need a blank added between them.
QString Hex(const char *compact)
{
    QString out;
    const QByteArray bytes = QByteArray::fromHex(compact);
    for (int i = 0; i < bytes.size(); ++i)
        out += (i ? " " : "") + QString::asprintf("%02X", uchar(bytes.at(i)));
    return out;
}

TSettingItem Item(const char *name, const char *icon)
{
    TSettingItem item;
    item.Name = QString::fromLatin1(name);
    item.Icon = QString::fromLatin1(icon);
    return item;
}

// The fixtures derived from this one inherit its suite set-up, so the global strings are
// initialised for their suites too.
class MaintenanceActions : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The locale is set before the strings are initialised, because tests compare with literal
        // English texts such as "Clean Finish.".
        qputenv("LC_ALL", "C");
        InitializeGlobalStrings();
    }

    // Returns void because ASSERT_TRUE can be used only in a function without a result. A caller
    // that passes its own extra options replaces both defaults: with just --clean-seconds given,
    // --change-seconds is no longer set to 0.
    void Start(const QStringList &faults = {}, const QStringList &extra = {"--clean-seconds", "0",
                                                                           "--change-seconds", "0"})
    {
        m_Emulator = std::make_unique<TCommEmulator>(faults, false, extra);
        ASSERT_TRUE(m_Emulator->Error().isEmpty()) << qPrintable(m_Emulator->Error());
        // The printer is registered under the port the emulator has opened, so the emulator has to
        // exist first.
        m_Spooler.AddPrinter(kPrinter, m_Emulator->UsbPort(), "Quillory IJ-700");
        m_Status = std::make_unique<TUSBStatusReader>();
        ResetAppState();
        // Set after the reset, so that the reset cannot clear the name again.
        g_strPrinterName = kPrinter;
    }

    // Each call gives a new object, so whatever lasts from one action to the next, such as a
    // serial once entered, is kept outside it. The context holds plain pointers to the fixture's
    // members: they must outlive the object, and the status reader is null before Start.
    TMaintenanceActions Actions(const QString &model = QStringLiteral("K1A1"))
    {
        TMaintenanceContext context;
        context.PrinterName = kPrinter;
        context.ModelCode = model;
        // The slash belongs to the folder name here; the tests that write the job files pass the
        // same spelling.
        context.JobFolder = m_Jobs.path() + "/";
        context.pStatus = m_Status.get();
        context.pUser = &m_User;
        return TMaintenanceActions(context);
    }

    QStringList Received() const { return m_Emulator->Received(); }

    // Members are destroyed in reverse order, so the status reader goes before the emulator whose
    // port it reads.
    TFakeSpooler m_Spooler;
    std::unique_ptr<TCommEmulator> m_Emulator;
    std::unique_ptr<TUSBStatusReader> m_Status;
    TRecordingUser m_User;
    QTemporaryDir m_Jobs;
};

// One action and every write it must cause. Two frames in one string mean that they travel in a
// single write; an empty list means that nothing may be sent at all.
struct TBytesCase
{
    const char *name;
    const char *model;
    bool answer;                  // the user's answer to the question
    std::function<TActionResult(TMaintenanceActions &)> run;
    QStringList expected;         // one entry per write, compact hex
};

class MaintenanceBytes : public MaintenanceActions, public ::testing::WithParamInterface<TBytesCase>
{
};

// The whole log is compared, so an additional, missing, split or reordered write fails as well as
// a wrong byte.
TEST_P(MaintenanceBytes, EachActionSendsItsBytesExactly)
{
    TFakeClockScope clock;
    Start();
    const TBytesCase &c = GetParam();
    m_User.Answer = c.answer;
    // The serial is known already and is also what the user would enter, so a model that asks and
    // one that does not end up with the same 12 characters.
    g_strHeadSN = QStringLiteral("ABCDEFGHIJKL");
    m_User.SerialToEnter = g_strHeadSN;
    TMaintenanceActions actions = Actions(QString::fromLatin1(c.model));
    // The result is dropped on purpose: cases that call StartGuide have no action result to give,
    // and this test is about bytes alone.
    c.run(actions);
    QStringList expected;
    for (const QString &compact : c.expected)
        expected.append(Hex(compact.toLatin1().constData()));
    EXPECT_EQ(Received(), expected) << c.name;
}

TActionResult RunItem(TMaintenanceActions &a, const char *name, const char *icon)
{
    return a.RunItemAction(Item(name, icon));
}

// The table shows which steps differ by model and item. A cancelled head change sends two frames,
// 10 08 and 11 13 01, whereas a cancelled box change with a letter sends just the first. A plain
// box sends its 10 05 at the final step, so cancelling before that has nothing to undo and sends
// nothing. The nozzle check carries a model byte, 81 for K4F1 and 00 for K1B2.
INSTANTIATE_TEST_SUITE_P(
    Actions, MaintenanceBytes,
    ::testing::Values(
        TBytesCase{"Clean", "K1A1", true,
                   [](auto &a) { return RunItem(a, "Ink_Clean", "Ink_Clean"); },
                   {"1B1D1E10011B1D1F"}},
        TBytesCase{"DeepClean", "K1A1", true,
                   [](auto &a) { return RunItem(a, "Ink_Deepclean", "Ink_Deepclean"); },
                   {"1B1D1E10021B1D1F"}},
        TBytesCase{"DeepCleanDeclined", "K1A1", false,
                   [](auto &a) { return RunItem(a, "Ink_Deepclean", "Ink_Deepclean"); }, {}},
        TBytesCase{"BearingClean", "K1A1", true,
                   [](auto &a) { return RunItem(a, "Ink_Bearing_Clean", "Ink_Bearing_Clean"); },
                   {"1B1D1E10061B1D1F"}},
        TBytesCase{"HeadStart", "K4F1", true,
                   [](auto &a) {
                       // StartGuide does not return a TActionResult, so the lambda returns an
                       // empty one to fit the type of run.
                       a.StartGuide("Changehead");
                       return TActionResult{};
                   },
                   {"1B1D1E1113001B1D1F1B1D1E10031B1D1F"}},
        TBytesCase{"BoxStartC", "K1A1", true,
                   [](auto &a) {
                       // A box with a letter begins its change at Start with 10 05 and, as the
                       // BoxFinalA case shows for A, ends it with 10 07.
                       a.StartGuide("ChangeboxC");
                       return TActionResult{};
                   },
                   {"1B1D1E10051B1D1F"}},
        TBytesCase{"BoxStartPlainSendsNothing", "K1A1", true,
                   [](auto &a) {
                       // The plain box has no command at Start, because its 10 05 is sent by the
                       // final step.
                       a.StartGuide("Changebox");
                       return TActionResult{};
                   },
                   {}},
        // 12 characters travel padded with four blanks, then 8 zero bytes.
        TBytesCase{"HeadFinalWithSerial", "K1A1", true,
                   [](auto &a) { return RunItem(a, "Ink_Changehead", "Ink_Changehead"); },
                   {"1B1D1E113304" "4142434445464748494A4B4C20202020" "0000000000000000"
                    "1B1D1F1B1D1E10071B1D1F"}},
        TBytesCase{"HeadFinalWithoutSerial", "K4F1", true,
                   [](auto &a) { return RunItem(a, "Ink_Changehead", "Ink_Changehead"); },
                   {"1B1D1E10071B1D1F"}},
        TBytesCase{"HeadFinalCancelled", "K1A1", false,
                   [](auto &a) { return RunItem(a, "Ink_Changehead", "Ink_Changehead"); },
                   {"1B1D1E10081B1D1F1B1D1E1113011B1D1F"}},
        TBytesCase{"BoxFinalA", "K1A1", true,
                   [](auto &a) { return RunItem(a, "Ink_ChangeboxA", "Ink_Changebox"); },
                   {"1B1D1E10071B1D1F"}},
        TBytesCase{"BoxFinalPlain", "K1A1", true,
                   [](auto &a) { return RunItem(a, "Ink_Changebox", "Ink_Changebox"); },
                   {"1B1D1E10051B1D1F"}},
        TBytesCase{"BoxFinalCancelledB", "K1A1", false,
                   [](auto &a) { return RunItem(a, "Ink_ChangeboxB", "Ink_Changebox"); },
                   {"1B1D1E10081B1D1F"}},
        TBytesCase{"BoxFinalCancelledPlain", "K1A1", false,
                   [](auto &a) { return RunItem(a, "Ink_Changebox", "Ink_Changebox"); }, {}},
        TBytesCase{"CancelHeadItem", "K1A1", true,
                   [](auto &a) { return a.CancelChange(Item("Ink_Changehead", "Ink_Changehead")); },
                   {"1B1D1E10081B1D1F1B1D1E1113011B1D1F"}},
        TBytesCase{"CancelBoxItem", "K1A1", true,
                   [](auto &a) { return a.CancelChange(Item("Ink_ChangeboxC", "Ink_Changebox")); },
                   {"1B1D1E10081B1D1F"}},
        TBytesCase{"NozzleK4F1", "K4F1", true,
                   [](auto &a) { return RunItem(a, "Ink_HolecheckK4F1", "Ink_Holecheck"); },
                   {"1B1D1E1009811B1D1F"}},
        TBytesCase{"NozzleK1B2", "K1B2", true,
                   [](auto &a) { return RunItem(a, "Ink_HolecheckK1B2", "Ink_Holecheck"); },
                   {"1B1D1E1009001B1D1F"}},
        TBytesCase{"CleanAfterNozzleCheck", "K1A1", true,
                   [](auto &a) { return a.CleanAfterNozzleCheck(); },
                   {"1B1D1E10011B1D1F"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MaintenanceActions, CleanWaitsAndRaisesTheCounterKeepingTheStamp)
{
    TFakeClockScope clock;
    Start();
    // A record is a time stamp, a blank and a counter. An ordinary cleaning adds 1 and leaves the
    // stamp alone, so 0 becomes 1 behind the same time.
    TimeData::Write(kPrinter, "2017/08/09 10:10:33 0");
    const TActionResult r = Actions().RunItemAction(Item("Ink_Clean", "Ink_Clean"));
    EXPECT_EQ(r.eStatus, TActionStatus::Done);
    EXPECT_EQ(r.eEnd, TActionEnd::Close);
    EXPECT_EQ(m_User.Questions, QStringList());   // no question before a cleaning
    EXPECT_EQ(m_User.Messages, QStringList{"Clean Finish."});
    EXPECT_EQ(m_User.WaitsBegun, 1);
    QString record;
    ASSERT_TRUE(TimeData::Read(kPrinter, record));
    EXPECT_EQ(record, "2017/08/09 10:10:33 1");
}

// A printer whose status can no longer be read during the wait (unplugged,
// switched off): the action is a failure with its own message, and no
// cleaning is recorded.
TEST_F(MaintenanceActions, StatusLostDuringTheWaitIsAFailureAndRecordsNothing)
{
    // The four cases are the actions that wait for the printer, so each of them can lose the
    // status on the way.
    struct TCase { const char *name; const char *icon; };
    const TCase cases[] = {{"Ink_Clean", "Ink_Clean"},
                           {"Ink_Deepclean", "Ink_Deepclean"},
                           {"Ink_Changehead", "Ink_Changehead"},
                           {"Ink_ChangeboxA", "Ink_Changebox"}};
    TFakeClockScope clock;
    Start();
    g_strHeadSN = QStringLiteral("ABCDEFGHIJKL");
    for (const TCase &c : cases) {
        // Written anew for each case, so that a change made by one action cannot hide behind, or
        // be blamed on, another.
        TimeData::Write(kPrinter, "2017/08/09 10:10:33 4");
        // This reader is given to the actions and fails on every read. It cannot serve for the
        // readiness check, which would refuse the action before its wait began.
        TTimedStatus lost(0x2A, 100, 0x00);
        lost.Readable = false;
        TMaintenanceContext context;
        context.PrinterName = kPrinter;
        context.ModelCode = QStringLiteral("K1A1");
        context.JobFolder = m_Jobs.path() + "/";
        context.pStatus = &lost;
        context.pUser = &m_User;
        m_User.Messages.clear();
        // The readiness check reads the status too: readable for it, then lost.
        TTimedStatus readable(0x00, 0, 0x00);
        const TPrinterReadiness ready = CheckPrinterReady(kPrinter, readable, ReadinessChecks::Maintenance);
        ASSERT_TRUE(ready.Ready());
        TMaintenanceActions actions(context);
        // The steps are called directly and not through RunItemAction, since that would run its
        // own readiness check on the lost status. The port name comes from the check done above
        // with the readable one.
        const TActionResult r = QString(c.icon) == "Ink_Clean" ? actions.Clean(ready.PortName, true)
                                : QString(c.icon) == "Ink_Deepclean"
                                    ? actions.DeepClean(ready.PortName, true)
                                : QString(c.icon) == "Ink_Changehead"
                                    ? actions.HeadChangeFinal(ready.PortName, true)
                                    : actions.BoxChangeFinal("ChangeboxA", ready.PortName, true);
        EXPECT_EQ(r.eStatus, TActionStatus::Failed) << c.name;
        EXPECT_EQ(m_User.Messages, QStringList{FunctionTexts::StatusLost()}) << c.name;
        QString record;
        ASSERT_TRUE(TimeData::Read(kPrinter, record));
        EXPECT_EQ(record, "2017/08/09 10:10:33 4") << c.name;
    }
}

// The user stops a change wait (Ctrl-C in the shell): the change is
// cancelled on the printer so that it is not left in change mode; a stopped
// cleaning goes on in the printer but is not recorded.
TEST_F(MaintenanceActions, StoppedWaitCancelsAChangeAndRecordsNoCleaning)
{
    TFakeClockScope clock;
    // With 60 seconds the emulator is still at work when the user stops the wait; with the default
    // 0 it would be done at once and there would be nothing to stop.
    Start({}, {"--clean-seconds", "60", "--change-seconds", "60"});
    g_strHeadSN = QStringLiteral("ABCDEFGHIJKL");
    m_User.Stop = true;
    TActionResult r = Actions().RunItemAction(Item("Ink_Changehead", "Ink_Changehead"));
    EXPECT_EQ(r.eStatus, TActionStatus::Cancelled);
    EXPECT_EQ(m_User.Messages, QStringList{FunctionTexts::ChangeWaitStopped()});
    QStringList received = Received();
    // Two writes are expected: the serial with the final command, then the cancel. Both cancel
    // frames go out together in the second write.
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received.at(1), Hex("1B1D1E10081B1D1F" "1B1D1E1113011B1D1F"));

    m_User.Messages.clear();
    // This action starts although the previous one was stopped. A printer still in its head change
    // would refuse it, so reaching Cancelled also shows that the cancel took effect.
    r = Actions().RunItemAction(Item("Ink_ChangeboxA", "Ink_Changebox"));
    EXPECT_EQ(r.eStatus, TActionStatus::Cancelled);
    received = Received();
    // The log is cumulative: entries 0 and 1 belong to the head change, 2 and 3 to this box
    // change.
    ASSERT_EQ(received.size(), 4);
    EXPECT_EQ(received.at(2), Hex("1B1D1E10071B1D1F"));
    EXPECT_EQ(received.at(3), Hex("1B1D1E10081B1D1F"));

    m_User.Messages.clear();
    TimeData::Write(kPrinter, "2017/08/09 10:10:33 2");
    r = Actions().RunItemAction(Item("Ink_Clean", "Ink_Clean"));
    // A stopped cleaning is Failed and not Cancelled, because no command is sent to call it off.
    // The counter stays at 2.
    EXPECT_EQ(r.eStatus, TActionStatus::Failed);
    EXPECT_EQ(m_User.Messages, QStringList{FunctionTexts::CleaningWaitStopped()});
    QString record;
    ASSERT_TRUE(TimeData::Read(kPrinter, record));
    EXPECT_EQ(record, "2017/08/09 10:10:33 2");
}

// Another process holds the printer: the action is refused with the
// holder's name and nothing is sent.
TEST_F(MaintenanceActions, ActionIsRefusedWhileAnotherProcessHoldsThePrinter)
{
    TFakeClockScope clock;
    Start();
    int ready[2];
    // The pipe is made before the fork so that both processes share it; the child uses it to say
    // that it has tried to take the lock.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    // The child takes the lock, reports the outcome in one byte and then sleeps, holding the lock
    // until the parent kills it. It must not return from this block, or a second copy of the test
    // run would go on.
    if (holder == 0) {
        // The origin is set before the lock is taken, since the refusal text is expected to say
        // that the holder was started from the command line.
        SetPrinterLockOrigin(TLockOrigin::CommandLine);
        TPrinterLock lock;
        TLockHolder other;
        const char ok = lock.Acquire(m_Emulator->UsbPort(), QStringLiteral("restore"), other) ? 1 : 0;
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    // The read blocks until the child has written, so no action below can run before the lock is
    // held. A byte of 0 would mean that the child did not get it.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    // One action that waits for the printer and one that just sends its command: both need the
    // lock.
    for (const TSettingItem &item : {Item("Ink_Clean", "Ink_Clean"), Item("Ink_Bearing_Clean", "Ink_Bearing_Clean")}) {
        m_User.Messages.clear();
        const TActionResult r = Actions().RunItemAction(item);
        EXPECT_EQ(r.eStatus, TActionStatus::Refused) << qPrintable(item.Name);
        ASSERT_EQ(m_User.Messages.size(), 1);
        EXPECT_TRUE(m_User.Messages.first().contains(
            QStringLiteral("in use: a restore of the settings started from the command line (user ")))
            << qPrintable(m_User.Messages.first());
        EXPECT_TRUE(m_User.Messages.first().contains(QStringLiteral(", process %1)").arg(holder)))
            << qPrintable(m_User.Messages.first());
    }
    // Start of a plain box sends no bytes even on a free printer, yet it too is refused while the
    // printer is held.
    EXPECT_FALSE(Actions().StartGuide("Changebox"));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Checked last, so that it covers the refused items as well as the refused Start.
    EXPECT_EQ(Received(), QStringList());
}

TEST_F(MaintenanceActions, DeepCleanStampsItsTimeAndRaisesTheCounterByTwo)
{
    TFakeClockScope clock;
    Start();
    TimeData::Write(kPrinter, "2017/08/09 10:10:33 3");
    // One second is taken off here and the milliseconds are cut off in the comparison below,
    // because the stamp has whole seconds only. An action begun at 10:10:33.400 gives the limit
    // 10:10:32.000, and a stamp of 10:10:33 passes.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Actions().RunItemAction(Item("Ink_Deepclean", "Ink_Deepclean"));
    EXPECT_EQ(m_User.Questions, QStringList{"Click OK to Deepclean printhead."});
    EXPECT_EQ(m_User.Messages, QStringList{"Deep Clean Finish."});
    QString record;
    ASSERT_TRUE(TimeData::Read(kPrinter, record));
    // 19 characters of time stamp, one blank and one digit. The counter goes from 3 to 5, as a
    // deep cleaning counts twice.
    ASSERT_EQ(record.size(), 21);
    EXPECT_TRUE(record.endsWith(" 5"));
    const QDateTime stamped = QDateTime::fromString(record.left(19), "yyyy/MM/dd HH:mm:ss");
    ASSERT_TRUE(stamped.isValid()) << qPrintable(record);
    EXPECT_GE(stamped, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamped, QDateTime::currentDateTime());
}

// A real short run: the emulator cleans for 2 s, the wait polls its USB
// status on the real clock and ends once it leaves 2A.
TEST_F(MaintenanceActions, RealCleaningWaitEndsWhenThePrinterIsDone)
{
    // No fake clock is set up in this test, so the waits take real time.
    Start({}, {"--clean-seconds", "2"});
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    Actions().RunItemAction(Item("Ink_Clean", "Ink_Clean"));
    const qint64 took = QDateTime::currentMSecsSinceEpoch() - started;
    // 1 s + 4 s before the passes; the printer is done by then: one pass.
    EXPECT_EQ(m_User.Seconds.size(), 1);
    // The lower limit is the 1 s + 4 s that pass before the first status pass, which even a
    // cleaning of 2 s cannot shorten. The upper limit leaves 10 s for that pass and a slow
    // machine.
    EXPECT_GE(took, 5000);
    EXPECT_LT(took, 15000);
    EXPECT_EQ(m_User.Messages, QStringList{"Clean Finish."});
}

// The message is a pointer to a member and not a text, because the table is built before the suite
// set-up fills the global strings. The test looks the text up when it runs.
struct TRefusalCase
{
    const char *name;
    const char *fault;
    int jobs;
    QString TGlobalString::*message;
};

class MaintenanceRefusal : public MaintenanceActions,
                           public ::testing::WithParamInterface<TRefusalCase>
{
};

// The conditions are checked before the user is asked anything, so a refused action leaves no
// question, no write and exactly one message, and the dialog can be used again.
TEST_P(MaintenanceRefusal, NothingIsSentAndTheDialogStaysOpen)
{
    const TRefusalCase &c = GetParam();
    // An empty fault name stands for no fault. It must become an empty list and not a list with
    // one empty entry.
    Start(*c.fault ? QStringList{c.fault} : QStringList{});
    // The queued job exists only in the spooler double, so this case is refused although the
    // emulator itself is ready.
    m_Spooler.m_activeJobs[kPrinter] = c.jobs;
    for (const char *icon : {"Ink_Clean", "Ink_Deepclean", "Ink_Changehead", "Ink_Holecheck"}) {
        m_User.Messages.clear();
        const TActionResult r = Actions().RunItemAction(Item(icon, icon));
        EXPECT_EQ(r.eStatus, TActionStatus::Refused) << icon;
        EXPECT_EQ(r.eEnd, TActionEnd::StayOpen) << icon;
        EXPECT_EQ(m_User.Messages, QStringList{g_GlobalString.*c.message}) << icon;
    }
    EXPECT_TRUE(m_User.Questions.isEmpty());
    EXPECT_EQ(Received(), QStringList());
}

// Each row sets off one condition alone, either a queued job or one emulator fault, so the
// expected message can come from that check only.
INSTANTIATE_TEST_SUITE_P(
    Checks, MaintenanceRefusal,
    ::testing::Values(TRefusalCase{"QueuedJob", "", 1, &TGlobalString::mPrintQueue},
                      TRefusalCase{"Busy", "busy", 0, &TGlobalString::WaitingForPrinterWork},
                      TRefusalCase{"NoInkBox", "no-ink-box", 0, &TGlobalString::mNoInkBox}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MaintenanceActions, HeadSerialOfWrongLengthIsRefusedBeforeAnythingIsSent)
{
    TFakeClockScope clock;
    Start();
    // Not every entry fails by its length. 6 characters are too few, and 17 do not fit the 16
    // bytes that the serial has in the command. The third has 10 characters, as many as the
    // accepted K2D1SERIAL, but three are not ASCII. The others are seven blanks and a text with a
    // control character. The last literal is split because the hex escape would otherwise take the
    // D, E and F after it as further digits.
    for (const char *serial : {"ABCDEF", "ABCDEFGHIJKLMNOPQ", "序列号AB12345", "       ", "ABC\x01" "DEFG"}) {
        // Decoded as UTF-8, so that the Chinese characters arrive as three characters and not as
        // nine Latin-1 ones.
        g_strHeadSN = QString::fromUtf8(serial);
        m_User.Messages.clear();
        const TActionResult r = Actions().RunItemAction(Item("Ink_Changehead", "Ink_Changehead"));
        EXPECT_EQ(r.eStatus, TActionStatus::InvalidSerial) << serial;
        EXPECT_EQ(r.eEnd, TActionEnd::StayOpen);
        EXPECT_EQ(m_User.Messages, QStringList{HeadSerial::RejectionText()});
    }
    EXPECT_EQ(Received(), QStringList());
}

// K2D1 sends the serial with its final command but does not ask for it at
// the first Start: the final step asks when none was entered this run.
TEST_F(MaintenanceActions, K2D1AsksForTheSerialAtTheFinalStep)
{
    TFakeClockScope clock;
    Start();
    m_User.SerialToEnter = QStringLiteral("K2D1SERIAL");
    // Start sends its command without asking; that is the first of the two writes counted below.
    EXPECT_TRUE(Actions("K2D1").StartGuide("Changehead"));
    EXPECT_EQ(m_User.SerialAsked, 0);
    Actions("K2D1").RunItemAction(Item("Ink_Changehead", "Ink_Changehead"));
    EXPECT_EQ(m_User.SerialAsked, 1);
    const QStringList received = Received();
    ASSERT_EQ(received.size(), 2);
    // The blank joins two results of Hex, which have none at the end. Only the start is compared,
    // so the padding after the 10 characters is left to the byte table.
    EXPECT_TRUE(received.at(1).startsWith(Hex("1B1D1E113304") + " " + Hex("4B32443153455249414C")));
    // Entered once, it is used again without asking.
    Actions("K2D1").RunItemAction(Item("Ink_Changehead", "Ink_Changehead"));
    // Still 1 although a new object ran the action, so the serial was kept outside the first one.
    EXPECT_EQ(m_User.SerialAsked, 1);
}

TEST_F(MaintenanceActions, GuideStartRefusesAnInvalidSerialOfTheModelsThatAsk)
{
    TFakeClockScope clock;
    Start();
    // Five characters are too few. K1A1 asks at Start, so the rejection comes there and the guide
    // does not begin.
    m_User.SerialToEnter = QStringLiteral("SHORT");
    EXPECT_FALSE(Actions("K1A1").StartGuide("ChangeheadB"));
    EXPECT_EQ(m_User.Messages, QStringList{HeadSerial::RejectionText()});
    EXPECT_EQ(Received(), QStringList());
}

TEST_F(MaintenanceActions, NoInkBoxAfterTheChangeIsReportedInsteadOfSuccess)
{
    TFakeClockScope clock;
    // The fault appears only after the change. Present from the beginning, it would be caught by
    // the readiness check and the action would be refused before anything was sent.
    Start({"no-ink-box=after-change"});
    m_User.Answer = true;
    Actions("K4F1").RunItemAction(Item("Ink_Changebox", "Ink_Changebox"));
    // The whole list is compared, so a finish message in addition to the error would fail too.
    EXPECT_EQ(m_User.Messages, QStringList{g_GlobalString.mNoInkBox});
    EXPECT_EQ(m_User.Kinds, QList<IMaintenanceUser::TNotice>{IMaintenanceUser::TNotice::Error});
}

TEST_F(MaintenanceActions, NozzleCheckOfK4F1PrintsNoJob)
{
    TFakeClockScope clock;
    Start();
    // No job files are written in this test: for K4F1 the command alone has to do.
    const TActionResult r = Actions("K4F1").RunItemAction(Item("Ink_HolecheckK4F1", "Ink_Holecheck"));
    EXPECT_EQ(r.eEnd, TActionEnd::Close);
    EXPECT_EQ(m_User.Questions, QStringList{"Click OK to check printhead hole."});
    EXPECT_TRUE(m_Spooler.m_jobs.isEmpty());
}

TEST_F(MaintenanceActions, NozzleCheckOfK1A1PrintsItsJobThenCommandAndFormFeed)
{
    TFakeClockScope clock;
    Start();
    // The files go into the folder that Actions hands over as JobFolder, and must be there before
    // the check prints them.
    ASSERT_TRUE(NozzleCheck::WriteJobFiles(m_Jobs.path() + "/"));
    Actions("K1A1").RunItemAction(Item("Ink_HolecheckK1A1", "Ink_Holecheck"));
    ASSERT_EQ(m_Spooler.m_jobs.size(), 1);
    // The spooler double notes a job as printer, title and data in lower case hex, with bars
    // between them.
    EXPECT_TRUE(m_Spooler.m_jobs.first().startsWith("IJ|Print test|1b40"));
    // The job is missing from this log because it went to the spooler double. The command and the
    // form feed are two writes, in this order.
    EXPECT_EQ(Received(), QStringList({Hex("1B1D1E1009811B1D1F"), Hex("0C")}));
    // 8 s after the job, 5 s after the command.
    EXPECT_EQ(clock.clock().TotalSlept(), 13000u);
}

TEST_F(MaintenanceActions, RefusedJobEndsTheNozzleCheckWithSetPrinterFail)
{
    TFakeClockScope clock;
    Start();
    ASSERT_TRUE(NozzleCheck::WriteJobFiles(m_Jobs.path() + "/"));
    // Set after the job files are written, so the refusal by the spooler is the one thing that can
    // stop the check.
    m_Spooler.m_acceptJobs = false;
    const TActionResult r = Actions("K2C1").RunItemAction(Item("Ink_HolecheckK2C1", "Ink_Holecheck"));
    EXPECT_EQ(r.eStatus, TActionStatus::Failed);
    EXPECT_EQ(m_User.Messages, QStringList{g_GlobalString.SetPrinterFail});
    EXPECT_EQ(Received(), QStringList());   // the command and form feed are skipped
}

} // namespace

namespace {

// A port status read from a script: the first read (the check before the
// action) gives `before`, the wait's reads give `during` one by one, the
// last one repeated. -1 is a status that cannot be read.
class TScriptedStatus : public IPortStatusReader
{
public:
    // The statuses are int and not bytes, so that -1 stays apart from every real status, 0xFF
    // included.
    TScriptedStatus(int before, std::vector<int> during) : m_Before(before), m_During(std::move(during)) {}
    // Counts every call, whatever the port, so one object serves one action. With {0x2A, 0x18} the
    // first read gives the status before, the second 0x2A, the third and all later ones 0x18.
    bool ReadStatus(const QString &, unsigned char &byStatus) override
    {
        int value = m_Before;
        // The counter has been raised by the condition already, so the second read finds 2 and
        // takes index 0. The minimum keeps the index on the last entry once the script has run
        // out. An empty script is left out by the condition and repeats the status before.
        if (m_Reads++ > 0 && !m_During.empty())
            value = m_During[std::min<size_t>(m_Reads - 2, m_During.size() - 1)];
        if (value < 0)
            return false;
        byStatus = static_cast<unsigned char>(value);
        return true;
    }

private:
    int m_Before;
    std::vector<int> m_During;
    size_t m_Reads = 0;
};

// The message is a function because the global strings are still unset when the table is built; it
// is called in the test, after the suite set-up.
struct TOutcomeCase
{
    const char *name;
    const char *icon;             // the item run
    int before;                   // status at the check
    std::vector<int> during;      // statuses the wait reads
    TActionStatus status;
    std::function<QString()> message;   // the one message the user is told
    int records;                  // cleanings recorded afterwards
};

class MaintenanceOutcome : public MaintenanceActions, public ::testing::WithParamInterface<TOutcomeCase>
{
};

} // namespace

// A wait ends at ready (success, record), in another state (failure naming
// it, no record) or with the status lost; a printer already cleaning or
// changing gets no new action and nothing is sent.
TEST_P(MaintenanceOutcome, OnlyABackToReadyIsSuccessAndRecorded)
{
    TFakeClockScope clock;
    Start();
    const TOutcomeCase &c = GetParam();
    m_User.Answer = true;
    g_strHeadSN = QStringLiteral("ABCDEFGHIJKL");
    m_User.SerialToEnter = g_strHeadSN;
    // The commands still go to the emulator, but the status the action sees comes from this script
    // alone. What the emulator reports has no influence on the outcome.
    TScriptedStatus status(c.before, c.during);
    TMaintenanceContext context;
    context.PrinterName = kPrinter;
    context.ModelCode = QStringLiteral("K1A1");
    context.JobFolder = m_Jobs.path() + "/";
    context.pStatus = &status;
    context.pUser = &m_User;
    // Takes the number after the last blank of the record, and 0 when there is no record yet.
    const auto count = [] {
        QString record;
        return TimeData::Read(kPrinter, record) ? record.section(QLatin1Char(' '), -1).toInt() : 0;
    };
    // The difference is checked and not the number itself, because an earlier test may have left a
    // record for the same printer.
    const int before = count();
    TMaintenanceActions actions(context);
    const TActionResult r = actions.RunItemAction(Item(c.icon, c.icon));
    // Both sides are cast to int so that a failure prints plain numbers.
    EXPECT_EQ(int(r.eStatus), int(c.status)) << c.name;
    // Must end the test when it fails, since last() may not be called on an empty list.
    ASSERT_FALSE(m_User.Messages.isEmpty()) << c.name;
    EXPECT_EQ(m_User.Messages.last(), c.message()) << c.name;
    EXPECT_EQ(count() - before, c.records) << c.name;
    // Only a refusal promises an empty log; a failed wait comes after the command has been sent.
    if (c.status == TActionStatus::Refused)
        EXPECT_EQ(Received(), QStringList()) << c.name;
}

// The first status is what the check before the action sees, 0x18 being ready. While the wait
// runs, 0x2A (cleaning), 0x2C (head change), 0x2E (box change) and 0x1F (busy) do not end it; 0x18
// ends it with success. CleanNeverEnds repeats 0x2A for good and shows that the number of passes
// is limited. A finished cleaning records 1, a deep one 2, and head and box changes record nothing
// even when they succeed.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MaintenanceOutcome,
    ::testing::Values(
        TOutcomeCase{"CleanBackToReady", "Ink_Clean", 0x18, {0x2A, 0x2A, 0x18}, TActionStatus::Done,
                     [] { return g_GlobalString.CleanFinish; }, 1},
        TOutcomeCase{"CleanBusyThenReady", "Ink_Clean", 0x18, {0x2A, 0x1F, 0x18}, TActionStatus::Done,
                     [] { return g_GlobalString.CleanFinish; }, 1},
        TOutcomeCase{"CleanInkOut", "Ink_Clean", 0x18, {0x2A, 0x1A}, TActionStatus::Failed,
                     [] { return QStringLiteral("The printer did not finish: the black ink is out. Nothing was recorded."); }, 0},
        TOutcomeCase{"CleanNoBox", "Ink_Clean", 0x18, {0x2A, 0x39}, TActionStatus::Failed,
                     [] { return g_GlobalString.mNoInkBox; }, 0},
        TOutcomeCase{"CleanPaperOut", "Ink_Clean", 0x18, {0x2A, 0x38}, TActionStatus::Failed,
                     [] { return QStringLiteral("The printer did not finish: the paper is out. Nothing was recorded."); }, 0},
        TOutcomeCase{"CleanUnknownCode", "Ink_Clean", 0x18, {0x2A, 0x5C}, TActionStatus::Failed,
                     [] { return QStringLiteral("The printer did not finish: an unknown status 0x5C. Nothing was recorded."); }, 0},
        TOutcomeCase{"CleanStatusLost", "Ink_Clean", 0x18, {0x2A, -1}, TActionStatus::Failed,
                     [] { return FunctionTexts::StatusLost(); }, 0},
        TOutcomeCase{"CleanNeverEnds", "Ink_Clean", 0x18, {0x2A}, TActionStatus::Failed,
                     [] { return QStringLiteral("The printer did not finish: it is still cleaning. Nothing was recorded."); }, 0},
        TOutcomeCase{"DeepCleanBackToReady", "Ink_Deepclean", 0x18, {0x2A, 0x18}, TActionStatus::Done,
                     [] { return g_GlobalString.DeepCleanFinish; }, 2},
        TOutcomeCase{"DeepCleanRedInkOut", "Ink_Deepclean", 0x18, {0x2A, 0x4A}, TActionStatus::Failed,
                     [] { return QStringLiteral("The printer did not finish: the red ink is out. Nothing was recorded."); }, 0},
        TOutcomeCase{"HeadChangeBackToReady", "Ink_Changehead", 0x18, {0x2C, 0x18}, TActionStatus::Done,
                     [] { return g_GlobalString.InkFinish; }, 0},
        TOutcomeCase{"HeadChangeInkOut", "Ink_Changehead", 0x18, {0x2C, 0x1A}, TActionStatus::Failed,
                     [] { return QStringLiteral("The printer did not finish: the black ink is out. Nothing was recorded."); }, 0},
        TOutcomeCase{"BoxChangeBackToReady", "Ink_Changebox", 0x18, {0x2E, 0x18}, TActionStatus::Done,
                     [] { return g_GlobalString.InkFinish; }, 0},
        TOutcomeCase{"BoxChangeNoBox", "Ink_Changebox", 0x18, {0x2E, 0x39}, TActionStatus::Failed,
                     [] { return g_GlobalString.mNoInkBox; }, 0},
        TOutcomeCase{"BearingCleanIsSent", "Ink_Bearing_Clean", 0x18, {}, TActionStatus::Done,
                     [] { return FunctionTexts::BearingCleanStarted(); }, 0},
        TOutcomeCase{"NozzleCheckIsPrinted", "Ink_Holecheck", 0x18, {}, TActionStatus::Done,
                     [] { return FunctionTexts::NozzleCheckPrinted(); }, 0},
        TOutcomeCase{"CleanRefusedWhileCleaning", "Ink_Clean", 0x2A, {}, TActionStatus::Refused,
                     [] { return FunctionTexts::PrinterBusyWith(0x2A); }, 0},
        TOutcomeCase{"DeepCleanRefusedInHeadChange", "Ink_Deepclean", 0x2C, {}, TActionStatus::Refused,
                     [] { return FunctionTexts::PrinterBusyWith(0x2C); }, 0},
        TOutcomeCase{"NozzleCheckRefusedInBoxChange", "Ink_Holecheck", 0x2E, {}, TActionStatus::Refused,
                     [] { return FunctionTexts::PrinterBusyWith(0x2E); }, 0},
        TOutcomeCase{"BearingCleanRefusedWhileBusy", "Ink_Bearing_Clean", 0x1F, {}, TActionStatus::Refused,
                     [] { return g_GlobalString.WaitingForPrinterWork; }, 0}),
    [](const auto &info) { return std::string(info.param.name); });
