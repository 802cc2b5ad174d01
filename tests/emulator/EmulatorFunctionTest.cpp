// SPDX-License-Identifier: Apache-2.0
// Maintenance actions and the function commands of the dialogs.
#include "EmulatorTestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <ctime>

namespace {

// Drives the emulator with the frames for maintenance, counters, alignment, clock and locks, and
// compares its status and replies byte for byte. A frame starts with 1B 1D 1E and ends with 1B 1D
// 1F; several may go out in one write. Commands are checked through what they change: the status
// byte, a later query or the state file. Tests that depend on time set the durations on the
// command line, short where the end is awaited and long where it must not come. kIdle is the
// status expected when nothing is running or empty.
constexpr int kIdle = 0x18;

// Builds the value from the highest byte down: 64 00 00 00 gives 100. The cast to uint8_t keeps
// bytes from 80 up from being sign-extended. The data must reach to pos + 3, so callers check the
// size of the reply.
uint32_t Le32At(const QByteArray &data, int pos)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(data[pos + i]);
    return v;
}

// One maintenance action: the hex text of its frames, sent in a single write, and the status
// expected while it runs. The name becomes part of the test's name, so it must be unique and made
// of letters and digits.
struct TActionCase
{
    const char *name;
    const char *frames;
    int busyStatus;
};

class EmulatorActionTest : public EmulatorTest, public ::testing::WithParamInterface<TActionCase> {};

TEST_P(EmulatorActionTest, StatusShowsTheRunningActionThenReturnsToIdle)
{
    // Short enough to wait for, yet long enough for the status request right after the write to
    // find the action still running.
    StartPrinter({"--clean-seconds", "0.3", "--change-seconds", "0.3"});
    EXPECT_EQ(m_client.Status(), kIdle);
    const QByteArray frames = Hex(GetParam().frames);
    ASSERT_EQ(m_client.Write(frames), frames.size());
    EXPECT_EQ(m_client.Status(), GetParam().busyStatus);
    EXPECT_EQ(StatusAfter(m_client, GetParam().busyStatus), kIdle);
}

// Some actions take several frames: HeadChange sends three and must still report 0x2C after the
// last. The box change reports 0x2E with or without the closing 10 07 frame.
INSTANTIATE_TEST_SUITE_P(Maintenance, EmulatorActionTest,
    ::testing::Values(
        TActionCase{"Cleaning", "1B 1D 1E 10 01 1B 1D 1F", 0x2A},
        TActionCase{"DeepCleaning", "1B 1D 1E 10 02 1B 1D 1F", 0x2A},
        TActionCase{"BearingCleaning", "1B 1D 1E 10 06 1B 1D 1F", 0x2A},
        TActionCase{"HeadChange", "1B 1D 1E 11 13 00 1B 1D 1F 1B 1D 1E 10 03 1B 1D 1F 1B 1D 1E 10 07 1B 1D 1F", 0x2C},
        TActionCase{"HeadChangeWithSerial",
                    "1B 1D 1E 11 33 04 48 53 31 32 33 34 35 36 37 38 39 30 20 20 20 20 00 00 00 00 00 00 00 00 1B 1D 1F"
                    " 1B 1D 1E 10 07 1B 1D 1F", 0x2C},
        TActionCase{"BoxChange", "1B 1D 1E 10 05 1B 1D 1F", 0x2E},
        TActionCase{"BoxChangeAFinal", "1B 1D 1E 10 05 1B 1D 1F 1B 1D 1E 10 07 1B 1D 1F", 0x2E}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EmulatorTest, CancelEndsAChangeAtOnce)
{
    // With a change lasting 60 seconds, an idle status right after the cancel frame can only come
    // from the cancel.
    StartPrinter({"--change-seconds", "60"});
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 10 05 1B 1D 1F")), 0);
    EXPECT_EQ(m_client.Status(), 0x2E);
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 10 08 1B 1D 1F")), 0);
    EXPECT_EQ(m_client.Status(), kIdle);
}

TEST_F(EmulatorTest, EmptyInkBoxesShowInTheStatusAndABoxChangeRefillsThem)
{
    // The red level of 40 comes back as 28 hex. After the box change the query ending in 07 must
    // answer 64 hex, which is 100, although the black ink started at 0.
    StartPrinter({"--ink-black", "0", "--ink-red", "40", "--change-seconds", "0.2"});
    EXPECT_EQ(m_client.Status(), 0x1A);
    EXPECT_EQ(Ask(Hex("1B 1D 1E 12 07 0A 1B 1D 1F")), Hex("1B 1D 1E 12 07 0A 28 1B 1D 1F"));
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 10 05 1B 1D 1F")), 0);
    EXPECT_EQ(StatusAfter(m_client, 0x2E), kIdle);
    EXPECT_EQ(Ask(Hex("1B 1D 1E 12 07 07 1B 1D 1F")), Hex("1B 1D 1E 12 07 07 64 1B 1D 1F"));
}

TEST(EmulatorInkTest, EmptyRedInkShowsOnlyOnModelsWithRedInk)
{
    TEmulatorProcess emulator;   // FX-100 has PrinterType 4: red ink
    ASSERT_TRUE(emulator.Start({"--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat"), "--ink-red", "0"}));
    TVusbTestClient client;
    ASSERT_TRUE(client.Connect(emulator.SocketPath()));
    // Differs from the 0x1A that empty black ink gives, so the status tells which ink ran out.
    EXPECT_EQ(client.Status(), 0x4A);
}

TEST_F(EmulatorTest, PagesRaiseTheCounters)
{
    StartPrinter();
    // The reply has 13 bytes: the six of the query's head including the kind, four of the counter
    // from position 6, and the closing three.
    auto pages = [this](uint8_t kind) {
        QByteArray q = Hex("1B 1D 1E 12 07");
        q.append(char(kind));
        const QByteArray r = Ask(q + Hex("1B 1D 1F"));
        EXPECT_EQ(r.size(), 13);
        return Le32At(r, 6);
    };
    EXPECT_EQ(pages(0x05), 0u);
    {
        TVusbTestClient job;   // a raw job: one page when its connection ends
        ASSERT_TRUE(job.Connect(m_emulator.SocketPath()));
        ASSERT_GT(job.Write(QByteArray("\x1b@raster rows\x0c", 15)), 0);
    }
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 10 09 81 1B 1D 1F")), 0);   // nozzle check prints a page
    QDeadlineTimer bound(10000);   // the job's connection closes asynchronously
    while (pages(0x05) < 2u && !bound.hasExpired())
        QThread::msleep(10);
    // The raw job and the nozzle check count one page each, and all three counters must have seen
    // both.
    EXPECT_EQ(pages(0x05), 2u);
    EXPECT_EQ(pages(0x02), 2u);
    EXPECT_EQ(pages(0x10), 2u);
}

TEST_F(EmulatorTest, DryTimeIsKeptAsSent)
{
    StartPrinter();
    // 96 00 is 150, low byte first. The query must give the same two bytes back, with no rounding
    // or change of unit.
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 11 1D 96 00 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F")), 0);
    EXPECT_EQ(Ask(Hex("1B 1D 1E 12 09 1B 1D 1F")), Hex("1B 1D 1E 12 09 96 00 1B 1D 1F"));
}

TEST_F(EmulatorTest, AlignmentIsKeptPerPrintMode)
{
    StartPrinter();
    // The alignment item's set bytes come from the scheme (1B 1D 1E 11 02).
    const QByteArray set = Hex("1B 1D 1E 10 00 00 1B 1D 1F 1B 1D 1E 11 02 01 FD 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F");
    // The value FD is set for mode 01 alone, so the query for mode 02 must still answer 00.
    ASSERT_EQ(m_client.Write(set), set.size());
    EXPECT_EQ(Ask(Hex("1B 1D 1E 12 02 01 01 1B 1D 1F")), Hex("1B 1D 1E 12 02 01 01 FD 1B 1D 1F"));
    EXPECT_EQ(Ask(Hex("1B 1D 1E 12 02 01 02 1B 1D 1F")), Hex("1B 1D 1E 12 02 01 02 00 1B 1D 1F"));
    // Without a mode byte (modes 4 to 7 of some models) the value holds for every other mode.
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 11 02 1B 1B 1D 1F")), 0);
    // The value 1B is also the first byte of the closing 1B 1D 1F. Printer and test both have to
    // treat the first 1B as data and the second as the start of the end mark. Mode 05 had no value
    // of its own before.
    EXPECT_EQ(Ask(Hex("1B 1D 1E 12 02 01 05 1B 1D 1F")), Hex("1B 1D 1E 12 02 01 05 1B 1B 1D 1F"));
}

TEST_F(EmulatorTest, VerticalPositionFineAndCoarse)
{
    StartPrinter();
    // One command carries both settings and its length tells them apart: one value byte is the
    // fine position, two are the coarse one. FE is -2, and 6A FF is FF6A, or -150. Each has its
    // own query, and the second write must not disturb the first value.
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 11 31 00 FE 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F")), 0);
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 11 31 00 6A FF 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F")), 0);
    EXPECT_EQ(Ask(Hex("1B 1D 1E 12 16 00 1B 1D 1F")), Hex("1B 1D 1E 12 16 00 FE 1B 1D 1F"));
    EXPECT_EQ(Ask(Hex("1B 1D 1E 12 14 00 1B 1D 1F")), Hex("1B 1D 1E 12 14 00 6A FF 1B 1D 1F"));
}

TEST_F(EmulatorTest, ClockCountsLocalWallClockSecondsAndCanBeSet)
{
    StartPrinter();
    // Seconds since 1970 shifted by the zone's offset, as the printer counts local time: one hour
    // east of UTC adds 3600.
    auto localNow = [] {
        const time_t t = time(nullptr);
        struct tm local {};
        localtime_r(&t, &local);
        return int64_t(t) + local.tm_gmtoff;
    };
    const QByteArray query = Hex("1B 1D 1E 12 0E 1B 1D 1F");
    QByteArray reply = Ask(query);
    // Five bytes of head, four of the clock and one more. A complete end mark would make it 12, so
    // the read further down checks that the other two are not left waiting to spoil the next
    // reply.
    ASSERT_EQ(reply.size(), 10);   // the program reads exactly 10 bytes
    EXPECT_EQ(reply.left(5), Hex("1B 1D 1E 12 0E"));
    // Five seconds of tolerance cover the time between the printer's answer and the test's own
    // look at the clock.
    EXPECT_NEAR(double(Le32At(reply, 5)), double(localNow()), 5.0);
    EXPECT_EQ(m_client.Read(64, 20).status, TVusbTestClient::kTimedOut);   // nothing left behind

    const uint32_t target = 1609459200;   // 2021-01-01 00:00:00
    QByteArray set = Hex("1B 1D 1E 10 1D");
    // Low byte first, the order in which Le32At reads the reply: 1609459200 is 5FEE6600 hex and
    // goes out as 00 66 EE 5F.
    for (int i = 0; i < 4; ++i)
        set.append(char(target >> (8 * i)));
    set += Hex("1B 1D 1F 1B 1D 1E 11 01 1B 1D 1F");
    ASSERT_EQ(m_client.Write(set), set.size());
    reply = Ask(query);
    EXPECT_NEAR(double(Le32At(reply, 5)), double(target), 5.0);
}

// A model code, the default written into the scheme and the byte the printer must answer for it.
// The model also names the test, so it must be unique.
struct TAlignmentDefaultCase
{
    const char *model;
    int defaultValue;
    uint8_t answered;
};

class EmulatorAlignmentDefaultTest : public ::testing::TestWithParam<TAlignmentDefaultCase> {};

// Models that keep the alignment in half steps answer their default doubled,
// as they answer every value set.
TEST_P(EmulatorAlignmentDefaultTest, DefaultIsAnsweredInTheModelsEncoding)
{
    TEmulatorProcess emulator;
    const QString scheme = emulator.FilePath("Align_Settings.Dat");
    QFile file(scheme);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The scheme is written here because model and default change with each case. It has to be
    // closed before the emulator starts, or part of the text could still be in the buffer.
    file.write(QStringLiteral("[GlobalSettings]\nPrinterName=Quillory AL-1\nSettingCommand=%1\nPrinterType=1\n"
                              "[BaseSection]\nItemCount=1\n[BaseItem01]\nName=Ink_Adjust\nIcon=Ink_Adjust\n"
                              "GetInstruction=76\nSetInstruction=1B 1D 1E 11 02\nParameterCount=1\nDefault=%2\n")
                   .arg(GetParam().model).arg(GetParam().defaultValue).toUtf8());
    file.close();
    ASSERT_TRUE(emulator.Start({"--scheme", scheme}));
    TVusbTestClient client;
    ASSERT_TRUE(client.Connect(emulator.SocketPath()));
    const QByteArray query = Hex("1B 1D 1E 12 02 01 02 1B 1D 1F");
    ASSERT_EQ(client.Write(query), query.size());
    const auto r = client.Read(64, 5000);
    ASSERT_EQ(r.status, TVusbTestClient::kOk);
    // Seven bytes repeated from the query, the value at position 7 and three closing bytes.
    ASSERT_EQ(r.payload.size(), 11);
    EXPECT_EQ(uint8_t(r.payload[7]), GetParam().answered);
}

// K2C1 and K3E1 double: -3 becomes -6, which is FA, and 2 becomes 4. K1A1 and K1B2 answer as
// given: -3 is FD and 6 stays 6.
INSTANTIATE_TEST_SUITE_P(Models, EmulatorAlignmentDefaultTest,
    ::testing::Values(TAlignmentDefaultCase{"K2C1", -3, 0xFA}, TAlignmentDefaultCase{"K3E1", 2, 0x04},
                      TAlignmentDefaultCase{"K1A1", -3, 0xFD}, TAlignmentDefaultCase{"K1B2", 6, 0x06}),
    [](const auto &info) { return std::string(info.param.model); });

// A query sent without a read leaves its reply in the printer; the next read
// takes every byte that is ready, so that reply cannot stand alone in front
// of a later one.
TEST_F(EmulatorTest, ReadTakesEveryReadyReplyUpToItsMaximum)
{
    StartPrinter();
    const QByteArray ink = Hex("1B 1D 1E 12 07 07 1B 1D 1F");
    const QByteArray dry = Hex("1B 1D 1E 12 09 1B 1D 1F");
    // Neither write is followed by a read, so both replies, 10 bytes each, lie ready when the read
    // comes.
    ASSERT_EQ(m_client.Write(ink), ink.size());
    ASSERT_EQ(m_client.Write(dry), dry.size());
    const QByteArray both = Hex("1B 1D 1E 12 07 07 64 1B 1D 1F 1B 1D 1E 12 09 00 00 1B 1D 1F");
    const auto r = m_client.Read(4096, 5000);
    ASSERT_EQ(r.status, TVusbTestClient::kOk);
    EXPECT_EQ(r.payload, both);

    ASSERT_EQ(m_client.Write(ink), ink.size());
    ASSERT_EQ(m_client.Write(dry), dry.size());
    // A maximum of 12 cuts two bytes into the second reply. The other eight must stay in the
    // printer for the next read rather than be lost.
    EXPECT_EQ(m_client.Read(12, 5000).payload, both.left(12));
    EXPECT_EQ(m_client.Read(4096, 5000).payload, both.mid(12));
}

TEST_F(EmulatorTest, PageHeightIsAnsweredOnlyAfterTheMeasurement)
{
    // The measurement takes 400 ms, so the 20 ms read must come back empty and the long one must
    // bring the reply without a new query.
    StartPrinter({"--measure-ms", "400"});
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 00 1B 00 00 1B 1D 1F")), 0);
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 05 03 01 4E 1B 1D 1F")), 0);
    EXPECT_EQ(m_client.Read(64, 20).status, TVusbTestClient::kTimedOut);
    const auto r = m_client.Read(64, 10000);
    ASSERT_EQ(r.status, TVusbTestClient::kOk);
    // The height is 68 01, low byte first: 168 hex, or 360.
    EXPECT_EQ(r.payload, Hex("1B 1D 1E 05 03 01 4E 02 68 01 1B 1D 1F"));   // 360/60 inch
}

TEST_F(EmulatorTest, InvoiceGroupReadHasTheRecordsAtTheirPlaces)
{
    StartPrinter();
    // Sets four values in one write, in a different order from that of the group read below.
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 05 01 1B 1D 1F 1B 1D 1E 04 13 05 80 1B 1D 1F 1B 1D 1E 00 1A F0 00 1B 1D 1F"
                                 " 1B 1D 1E 00 0B 03 1B 1D 1F 1B 1D 1E 00 10 02 1B 1D 1F 1B 1D 1E 05 02 1B 1D 1F")), 0);
    const QByteArray r = Ask(Hex("1B 1D 1E 05 03 04 4B 0A 0F 4D 1B 1D 1F"));
    // The positions follow from records of a code, one more byte and the value: 4B at 6 with its
    // value at 8, 0A at 10 with 12, 0F at 13 with 15, and 4D at 16 with 18 and 19. The last index
    // used is 19, hence at least 20 bytes.
    ASSERT_GE(r.size(), 20);
    EXPECT_EQ(r.mid(8, 2), Hex("05 80"));   // top of form
    EXPECT_EQ(uint8_t(r[12]), 3);           // left margin
    EXPECT_EQ(uint8_t(r[15]), 2);           // copy mode
    EXPECT_EQ(r.mid(18, 2), Hex("F0 00"));  // page height
}

TEST_F(EmulatorTest, LocksAndUnknownFramesAreTakenWithoutAnswer)
{
    const QStringList extra = {"--state", m_emulator.FilePath("state.ini")};
    StartPrinter(extra);
    // The screen lock takes only the release byte 00.
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 10 38 02 05 01 1B 1D 1F 1B 1D 1E 10 38 01 04 1B 1D 1F")), 0);
    // A complete frame with a command the printer does not know must be swallowed whole, with
    // neither an answer nor an error.
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 7E 7F 01 02 1B 1D 1F")), 0);
    EXPECT_EQ(m_client.Read(64, 100).status, TVusbTestClient::kTimedOut);
    EXPECT_TRUE(ReadWholeFile(m_emulator.FilePath("state.ini")).contains("screen-locked=1"));
    // The same frame as the first one above, with 00 in place of 01 as its last value byte,
    // releases the screen.
    ASSERT_GT(m_client.Write(Hex("1B 1D 1E 10 38 02 05 00 1B 1D 1F")), 0);
    EXPECT_EQ(m_client.Read(64, 100).status, TVusbTestClient::kTimedOut);
    const QByteArray state = ReadWholeFile(m_emulator.FilePath("state.ini"));
    EXPECT_TRUE(state.contains("screen-locked=0"));
    EXPECT_TRUE(state.contains("paper-locked=0"));
    // Still in step: the next query is answered.
    EXPECT_EQ(ParseGetReply(Ask(Hex("1B 1D 1E 05 03 01 21 1B 1D 1F"))).size(), 1);
}

} // namespace
