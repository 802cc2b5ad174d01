// SPDX-License-Identifier: Apache-2.0
#include "VirtualPrinterFixture.h"

#include "comm/ThreadRWPrinter.h"
#include "platform/QtCompat.h"
#include "tests/support/TestBytes.h"

namespace {

// Runs TRWPrinter against a scripted printer and checks the bytes sent, the reply delivered and
// the statistics kept afterwards. Run starts a worker with a hex command and waits for it to end.
// Each test prepares the device's replies beforehand, then looks at the worker, at the device's
// record of requests, or at the ReadPrinter section of the ini file. The worker also writes to
// m_settings and to global read flags, so a test sets ReadOnLastFail or seeds the Count before it
// calls Run.
const QString kGetHex = "1B 1D 1E 05 03 01 20 1B 1D 1F";
const QByteArray kGetBytes = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x1B, 0x1D, 0x1F});
const QByteArray kReply = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x01, 0x07, 0x1B, 0x1D, 0x1F});

class Worker : public TVirtualPrinterFixture
{
protected:
    // Returns only after RunAndWait, so m_bResult and the received data are final when a test
    // looks at them. The 30 passed here is the pause in milliseconds before reading; printer is
    // the index of the device to open.
    std::unique_ptr<TRWPrinter> Run(const QString &hex, bool read, bool resetFirst = false,
                                    uint32_t readData = 1024, int printer = 0)
    {
        auto worker = std::make_unique<TRWPrinter>(m_settings);
        worker->SetParameters(printer, hex, read, 500, 0, resetFirst, 30, readData);
        worker->RunAndWait();
        return worker;
    }
};

TEST_F(Worker, WritesTheCommandAndReadsTheReply)
{
    // Queued for after the write, because a reply that is readable at once would be taken by the
    // read-away that precedes the command.
    m_device->QueueReplyAfterWrite(kReply);
    auto worker = Run(kGetHex, true);
    EXPECT_TRUE(worker->m_bResult);
    EXPECT_EQ(m_device->Written(), kGetBytes);
    QByteArray reply;
    int n = 0;
    ASSERT_TRUE(worker->GetData(reply, 1023, false, n));
    EXPECT_EQ(n, kReply.size());
    EXPECT_EQ(reply, kReply);
    EXPECT_EQ(m_clock.clock().TotalSlept(), 30u);   // the pause before reading
}

TEST_F(Worker, SeparatorsDoNotChangeTheBytes)
{
    for (const QString &hex : {QString("1B 1D 1E"), QString("1B1D1E"), QString("1B\t1D 1E"), QString("1b 1d 1e")}) {
        // The fixture's device must be gone before a new one binds the same path, since its
        // destructor unlinks that path. The local device lives for one pass, so Written starts
        // empty for each spelling.
        m_device.reset();
        TScriptedVusbDevice device(m_dir.filePath("printer0"), "MFG:Q;MDL:M;SN:1;");
        auto worker = Run(hex, false);
        EXPECT_TRUE(worker->m_bResult) << hex.toStdString();
        EXPECT_EQ(device.Written(), Bytes({0x1B, 0x1D, 0x1E})) << hex.toStdString();
    }
}

// The worker keeps a zero byte in place of the bad pair, so the bytes after it hold their
// positions; CompactToBytes without the Zero mode would drop the pair.
TEST_F(Worker, InvalidPairIsSentAsZero)
{
    Run("1B ZZ 1E", false);
    EXPECT_EQ(m_device->Written(), Bytes({0x1B, 0x00, 0x1E}));
}

TEST_F(Worker, EmptyCommandWithReadIsAPureRead)
{
    // No write will come to release a reply, so it has to be readable from the start.
    m_device->QueueReply(kReply);
    auto worker = Run("", true);
    EXPECT_TRUE(worker->m_bResult);
    EXPECT_FALSE(m_device->Opcodes().contains(uint8_t(0x01)));
    QByteArray reply;
    int n = 0;
    worker->GetData(reply, 1023, true, n);
    EXPECT_EQ(reply, kReply);
}

TEST_F(Worker, EmptyCommandWithoutReadSucceedsWithoutTraffic)
{
    // Requests made before the run are cut off by this count. The checks rule out WRITE (0x01) and
    // READ (0x02) only, so other requests stay allowed.
    const int before = int(m_device->Opcodes().size());
    auto worker = Run("", false);
    EXPECT_TRUE(worker->m_bResult);
    const QList<uint8_t> after = m_device->Opcodes().mid(before);
    EXPECT_FALSE(after.contains(uint8_t(0x01)));
    EXPECT_FALSE(after.contains(uint8_t(0x02)));
}

TEST_F(Worker, ReplyFromTheFrameStartOn)
{
    // 13 bytes arrive. Asking for the frame start skips 0xAA and gives 12; the second call gives
    // all 13, which also shows that GetData does not consume the data.
    m_device->QueueReplyAfterWrite(Bytes({0xAA}) + kReply);
    auto worker = Run(kGetHex, true);
    QByteArray reply;
    int n = 0;
    ASSERT_TRUE(worker->GetData(reply, 1023, true, n));
    EXPECT_EQ(n, kReply.size());
    EXPECT_EQ(reply, kReply);
    ASSERT_TRUE(worker->GetData(reply, 1023, false, n));
    EXPECT_EQ(n, kReply.size() + 1);
}

TEST_F(Worker, MissingFrameStartOrTooSmallBufferDeliversNothing)
{
    // Holds 1B 1D and 1E, but not in one unbroken run, so no frame start is found.
    m_device->QueueReplyAfterWrite(Bytes({0x1B, 0x1D, 0x05, 0x1E, 0x1B}));
    auto worker = Run(kGetHex, true);
    QByteArray reply("kept");
    // 99 shows that a failing GetData sets the count to 0 itself.
    int n = 99;
    EXPECT_FALSE(worker->GetData(reply, 1023, true, n));
    EXPECT_EQ(n, 0);
    // 5 bytes received: a buffer of 5 (nBufMax 4) takes them, one of 4 does not.
    EXPECT_TRUE(worker->GetData(reply, 4, false, n));
    EXPECT_EQ(n, 5);
    n = 99;
    EXPECT_FALSE(worker->GetData(reply, 3, false, n));
    EXPECT_EQ(n, 0);
}

TEST_F(Worker, TimeoutFailsAndCountsTheAttempt)
{
    // Seeding 5 shows that the run continues the stored count, giving 6 in both the ini and
    // g_iReadCount. With nothing queued the device answers with its time-out status at once.
    TIniFile(g_strPrinterIni).WriteInteger("ReadPrinter", "Count", 5);
    auto worker = Run(kGetHex, true);
    EXPECT_FALSE(worker->m_bResult);
    EXPECT_EQ(Statistic("Count"), QString("6"));
    EXPECT_EQ(Statistic("Last"), QString("0"));
    EXPECT_EQ(g_iReadCount, 6);
    EXPECT_FALSE(g_bLastReadOK);
    EXPECT_FALSE(m_settings.AffirmReadDisable);   // ReadOnLastFail is 1
}

TEST_F(Worker, SuccessIsRecordedAsMinusOne)
{
    m_device->QueueReplyAfterWrite(kReply);
    Run(kGetHex, true);
    EXPECT_EQ(Statistic("Last"), QString("-1"));
    EXPECT_EQ(Statistic("Count"), QString("1"));
    EXPECT_TRUE(g_bLastReadOK);
}

// The run still writes both keys, but leaves Count at 0 and records its result as a success.
TEST_F(Worker, WriteOnlyDoesNotCountAsARead)
{
    Run(kGetHex, false);
    EXPECT_EQ(Statistic("Count"), QString("0"));
    EXPECT_EQ(Statistic("Last"), QString("-1"));
}

TEST_F(Worker, FailedReadSwitchesToShortTimeoutWhenReadOnLastFailIsZero)
{
    m_settings.ReadOnLastFail = 0;
    Run(kGetHex, true);
    EXPECT_TRUE(m_settings.AffirmReadDisable);
}

// Index 5 has no device, so the open fails. With no Count stored, the failure neither switches
// AffirmReadDisable nor creates the key; the next test stores 3 and the same failure does switch
// it.
TEST_F(Worker, OpenFailureWithNoReadYetLeavesTheSchemeAndTheIni)
{
    m_settings.ReadOnLastFail = 0;
    auto worker = Run(kGetHex, true, false, 1024, 5);
    EXPECT_FALSE(worker->m_bResult);
    EXPECT_FALSE(m_settings.AffirmReadDisable);
    EXPECT_EQ(Statistic("Count"), QString("absent"));
    EXPECT_FALSE(g_bLastReadOK);
}

TEST_F(Worker, OpenFailureAfterEarlierReadsSwitchesTheScheme)
{
    m_settings.ReadOnLastFail = 0;
    TIniFile(g_strPrinterIni).WriteInteger("ReadPrinter", "Count", 3);
    Run(kGetHex, true, false, 1024, 5);
    EXPECT_TRUE(m_settings.AffirmReadDisable);
}

TEST_F(Worker, ShortWriteFailsWithoutReading)
{
    // Only 4 of the 10 command bytes are accepted. The device releases its reply even then, so the
    // missing read is the worker's decision and not a lack of data.
    m_device->SetWriteLimit(4);
    m_device->QueueReplyAfterWrite(kReply);
    auto worker = Run(kGetHex, true);
    EXPECT_FALSE(worker->m_bResult);
    EXPECT_EQ(m_device->ReadRequests(), 1);   // only the read-away before the command
    // Also after a drain, whose cancel step succeeded.
    auto drained = Run(kGetHex, true, true);
    EXPECT_FALSE(drained->m_bResult);
}

TEST_F(Worker, DrainDropsStaleDataAndContinuationCollectsEveryChunk)
{
    m_device->QueueReply("stale-1");
    m_device->QueueReply("stale-2");
    // The 12 reply bytes come as 5, 4 and 3, so the worker has to go on reading after a chunk that
    // ends inside the frame.
    m_device->QueueReplyAfterWrite(kReply.left(5));
    m_device->QueueReplyAfterWrite(kReply.mid(5, 4));
    m_device->QueueReplyAfterWrite(kReply.mid(9));
    auto worker = Run(kGetHex, true, true);
    EXPECT_TRUE(worker->m_bResult);
    QByteArray reply;
    int n = 0;
    ASSERT_TRUE(worker->GetData(reply, 0x7FFF, false, n));
    EXPECT_EQ(reply, kReply);
    // Five short drain reads, one longer, then the write.
    const QList<uint8_t> ops = m_device->Opcodes();
    const qsizetype write = ops.indexOf(uint8_t(0x01));
    // Must hold before the slice below, which starts six entries ahead of the write.
    ASSERT_GE(write, 6);
    EXPECT_EQ(ops.mid(write - 6, 6), QtCompat::Filled<QList<uint8_t>>(6, uint8_t(0x02)));
}

TEST_F(Worker, ContinuationStopsWhenTheBufferIsFull)
{
    // The drain reads get data as well, so the drain has to end by its number of reads and not by
    // waiting for an empty one.
    m_device->SetEndlessReply(QByteArray(5000, 'x'));
    auto worker = Run(kGetHex, true, true, 32768);
    EXPECT_TRUE(worker->m_bResult);
    QByteArray reply;
    int n = 0;
    ASSERT_TRUE(worker->GetData(reply, 0x7FFF, false, n));
    EXPECT_EQ(n, TRWPrinter::kBufferSize);
    // No read after the drain ever asked for more than the space left.
    const QList<uint32_t> asked = m_device->ReadMaxCounts();
    uint32_t total = 0;
    // Starts at 6 to pass over the drain reads. Every later read yields the smaller of the size
    // asked and 5000, so total follows the fill level: after one full chunk, the next read may ask
    // for at most kBufferSize - 5000.
    for (qsizetype i = 6; i < asked.size(); ++i) {
        EXPECT_LE(asked[i], uint32_t(TRWPrinter::kBufferSize) - total);
        total += std::min<uint32_t>(asked[i], 5000);
    }
}

TEST_F(Worker, ReadSizeBeyondTheBufferIsLimited)
{
    m_device->QueueReplyAfterWrite(kReply);
    Run(kGetHex, true, false, 100000);
    // first() needs a non-empty list, so this check has to stop the test.
    ASSERT_FALSE(m_device->ReadMaxCounts().isEmpty());
    EXPECT_LE(m_device->ReadMaxCounts().first(), uint32_t(TRWPrinter::kBufferSize));
}

} // namespace
