// SPDX-License-Identifier: Apache-2.0
// printer-settings-cli's communication commands against an emulated printer
// queue: the output formats and exit codes support staff rely on.

#include "tests/integration/CommEmulator.h"
#include "platform/QtCompat.h"
#include "tests/integration/CupsTestQueues.h"
#include "tests/support/TestEnvironment.h"

#include "comm/HexString.h"
#include "comm/ReplyDecoding.h"
#include "base/SchemeTypes.h"

#include <QProcess>
#include <QRegularExpression>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Defaults describe a run that never finished. Exit stays -1, which matches neither the 0 nor the
// 1 the tests expect, so a hung or unstartable tool fails them.
struct TCliRun
{
    int Exit = -1;
    QString Out;
    QString Err;
};

// Blocks until the tool ends. The child inherits this process's environment, so the driver and
// vusb folders set by the fixture reach it too.
TCliRun RunCli(const QStringList &args)
{
    QProcess cli;
    cli.start(testsupport::binPath("printer-settings-cli"), args);
    TCliRun run;
    if (!cli.waitForFinished(30000))
        return run;
    run.Exit = cli.exitCode();
    // Trimming drops the final newline, so tests can match the whole output with anchored
    // patterns.
    run.Out = QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
    run.Err = QString::fromUtf8(cli.readAllStandardError()).trimmed();
    return run;
}

// Decodes printed hex as a one-item reply whose value is two bytes wide. Starting from the marker
// keeps a decode that writes nothing from looking like a real form length.
int32_t FormLengthIn(const QString &hexOutput)
{
    int32_t value = kNotReadMarker;
    Reply::DecodeSingleItemReply(HexString::CompactToBytes(hexOutput), 2, value);
    return value;
}

// Byte 5 is the item count (01) and byte 6 the item id (51); 1B 1D 1F closes the frame.
const QString kGetFormLength = "1B 1D 1E 05 03 01 51 1B 1D 1F";

// Gives each test its own emulator and a queue on that emulator's USB port. Members are destroyed
// in reverse order, so the emulator stops before m_queues goes.
class CliAgainstEmulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        // Skipping inside SetUp also keeps the test body from running, so no emulator is started
        // without a server.
        if (!TCupsTestQueues::ServerAnswers(why))
            GTEST_SKIP() << why.toStdString();
        UseSampleDriverDirectory();
        m_emulator = std::make_unique<TCommEmulator>();
        ASSERT_TRUE(m_emulator->Error().isEmpty()) << m_emulator->Error().toStdString();
        m_queue = m_queues.AddQueue("cli", m_emulator->UsbPort(), "Quillory RV-218");
        ASSERT_FALSE(m_queue.isEmpty()) << m_queues.LastOutput().toStdString();
    }

    TCupsTestQueues m_queues;
    std::unique_ptr<TCommEmulator> m_emulator;
    QString m_queue;
};

TEST_F(CliAgainstEmulator, ExchangeOverUsbPrintsTheReply)
{
    const TCliRun run = RunCli({"exchange", m_queue, kGetFormLength, "--read", "64", "--frame"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // Accepts only upper-case hex pairs parted by single spaces, such as "1B 1D 1E"; any other
    // text on the output fails the match.
    EXPECT_TRUE(QRegularExpression("^([0-9A-F]{2}( |$))+$").match(run.Out).hasMatch()) << run.Out.toStdString();
    // 66 is the form length the sample scheme gives by default, as nothing has set another.
    EXPECT_EQ(FormLengthIn(run.Out), 66);
    EXPECT_EQ(m_emulator->Received(), QStringList({kGetFormLength}));
}

TEST_F(CliAgainstEmulator, ExchangeThroughTheDriverPrintsTheReply)
{
    const TCliRun run = RunCli({"exchange", m_queue, kGetFormLength, "--driver"});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(FormLengthIn(run.Out), 66);
    EXPECT_EQ(m_emulator->Received(), QStringList({kGetFormLength}));
}

TEST_F(CliAgainstEmulator, BadStrideHexFailsBeforeSending)
{
    // "1G" is not a hex pair. The empty transfer log below shows that the whole request is
    // rejected, not sent up to the bad byte.
    const TCliRun run = RunCli({"exchange", m_queue, "1B 1G 1E", "--driver"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_FALSE(run.Err.isEmpty());
    EXPECT_TRUE(m_emulator->Received().isEmpty());
}

TEST_F(CliAgainstEmulator, OfflinePrinterIsRefused)
{
    // Disabling the queue is what makes the printer count as off-line; the emulator itself keeps
    // running, so its empty log proves that nothing was sent.
    ASSERT_TRUE(m_queues.Run("cupsdisable", {m_queue}));
    const TCliRun run = RunCli({"exchange", m_queue, kGetFormLength, "--read", "64"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains("off-line")) << run.Err.toStdString();
    EXPECT_TRUE(m_emulator->Received().isEmpty());
}

TEST_F(CliAgainstEmulator, StatusAndPorts)
{
    TCliRun run = RunCli({"status", m_queue});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    // The port is a device URI and may hold characters with a meaning in patterns, hence the
    // escape. The status byte may be any two hex digits.
    EXPECT_TRUE(QRegularExpression("^port=" + QRegularExpression::escape(m_emulator->UsbPort())
                                   + " online=1 usb=1 status=0x[0-9A-F]{2}$")
                    .match(run.Out)
                    .hasMatch())
        << run.Out.toStdString();

    run = RunCli({"ports"});
    ASSERT_EQ(run.Exit, 0);
    // Compares whole lines, so other printers may be listed as well, but this entry must match
    // exactly.
    EXPECT_TRUE(run.Out.split('\n').contains("QuilloryRV-218 - " + m_emulator->UsbPort()))
        << run.Out.toStdString();

    run = RunCli({"status", "no-such-printer-ps"});
    EXPECT_EQ(run.Exit, 1);
}

} // namespace

namespace {

// Runs printer-settings-cli `rounds` times in a shell loop: one driver
// exchange of `hex` with `queue` per round, each reply (or FAILED) on a line.
void StartExchangeLoop(QProcess &loop, const QString &queue, const QString &hex, int rounds)
{
    // setProcessEnvironment replaces everything the child would inherit, so the copy carries PATH
    // and the driver folder along with the four new variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CLI", testsupport::binPath("printer-settings-cli"));
    environment.insert("QUEUE", queue);
    environment.insert("HEX", hex);
    environment.insert("ROUNDS", QString::number(rounds));
    loop.setProcessEnvironment(environment);
    // Values travel as quoted variables, so the spaces in the hex stay within one argument. The
    // call returns at once, which lets two loops overlap. A failed round still prints one line,
    // keeping the line count equal to the rounds.
    loop.start("bash", {"-c", "for i in $(seq \"$ROUNDS\"); do \"$CLI\" exchange \"$QUEUE\" \"$HEX\" "
                              "--driver 2>/dev/null || echo FAILED; done"});
}

} // namespace

// Two processes of one login session (the test's children share its
// session) use the driver data channel at the same time, each with its own
// printer: every reply is its own printer's answer to its own request, and
// every printer gets only the frames meant for it.
TEST(DriverChannelStress, TwoProcessesNeverGetEachOthersReplies)
{
    QString why;
    if (!TCupsTestQueues::ServerAnswers(why))
        GTEST_SKIP() << why.toStdString();
    UseSampleDriverDirectory();
    TCupsTestQueues queues;
    // Both emulators set the same vusb folder variable, which then names only the second's folder.
    // The queues therefore use the socket URIs, which stay distinct.
    TCommEmulator first({}, true);
    TCommEmulator second({}, true);
    ASSERT_TRUE(first.Error().isEmpty() && second.Error().isEmpty());
    const QString firstQueue = queues.AddQueue("stress1", first.SocketUri(), "Quillory RV-218");
    const QString secondQueue = queues.AddQueue("stress2", second.SocketUri(), "Quillory RV-218");
    ASSERT_FALSE(firstQueue.isEmpty() || secondQueue.isEmpty()) << queues.LastOutput().toStdString();

    // Each loop asks for a different item, so a reply delivered to the wrong process shows up by
    // its id.
    const struct {
        QString Hex;
        char Id;
    } asks[] = {{kGetFormLength, 0x51}, {"1B 1D 1E 05 03 01 54 1B 1D 1F", 0x54}};
    constexpr int kRounds = 20;
    QProcess loops[2];
    StartExchangeLoop(loops[0], firstQueue, asks[0].Hex, kRounds);
    StartExchangeLoop(loops[1], secondQueue, asks[1].Hex, kRounds);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(loops[i].waitForFinished(120000)) << "loop " << i;
        const QStringList lines =
            QString::fromLatin1(loops[i].readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // One line per round, so a lost or doubled reply shows here before any content is checked.
        ASSERT_EQ(lines.size(), kRounds) << "loop " << i;
        for (const QString &line : lines) {
            const QByteArray reply = HexString::CompactToBytes(line);
            // A FAILED line is too short to pass this. The check also guards the read of byte 6
            // and demands at least one byte after the id.
            ASSERT_GT(reply.size(), 7) << "loop " << i << ": " << line.toStdString();
            EXPECT_EQ(reply.at(6), asks[i].Id) << "loop " << i << ": " << line.toStdString();
        }
    }
    // Each log must hold exactly 20 copies of its own request; a frame sent to the wrong printer,
    // or sent twice, breaks the comparison.
    EXPECT_EQ(first.Received(), QtCompat::Filled<QStringList>(kRounds, asks[0].Hex));
    EXPECT_EQ(second.Received(), QtCompat::Filled<QStringList>(kRounds, asks[1].Hex));
}
