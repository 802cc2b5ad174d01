// SPDX-License-Identifier: Apache-2.0
// Setting values: page and item gets, sets, persistence across restarts.
#include "EmulatorTestSupport.h"

#include <QDir>
#include <QFile>

namespace {

// Reads and changes item values through escape frames and compares the replies with exact bytes.
// Gets go through Ask and ParseGetReply, while sets are written without expecting a reply and then
// proved by a later get. The state tests start the emulator twice or feed it a damaged file, to
// see which values outlive a process and which fall back to the scheme's default.
TEST_F(EmulatorTest, DeviceIdCarriesMakeModelAndSerialWithItsLengthPrefix)
{
    StartPrinter();
    const QByteArray reply = m_client.DeviceId();
    ASSERT_GE(reply.size(), 2);
    // The prefix is most significant byte first and counts its own two bytes: the 57 characters
    // below make 59, sent as 00 3B.
    EXPECT_EQ((uint8_t(reply[0]) << 8) | uint8_t(reply[1]), reply.size());
    EXPECT_EQ(reply.mid(2), QByteArray("MFG:Quillory;MDL:FX-100;CMD:ESC/P;CLS:PRINTER;SN:printer;"));
}

TEST_F(EmulatorTest, DeviceIdAndModelCanBeGiven)
{
    StartPrinter({"--model", "RV-999", "--device-id", "MFG:Other;MDL:X;"});
    EXPECT_EQ(m_client.DeviceId().mid(2), QByteArray("MFG:Other;MDL:X;"));
    const QByteArray reply = Ask(Hex("1B 1D 1E 04 0F 08 00 00 00 00 00 00 00 00 1B 1D 1F"));
    // 06 is the length byte in front of the six-character name.
    EXPECT_TRUE(reply.contains("\x06RV-999")) << reply.toHex(' ').constData();
}

TEST_F(EmulatorTest, PageGetReturnsOneRecordPerKnownItemWithItsDefault)
{
    StartPrinter();
    // 21, 22, 23 are base items, 1B an advanced one; 99 is unknown.
    const auto records = ParseGetReply(Ask(Hex("1B 1D 1E 05 03 05 21 22 23 1B 99 1B 1D 1F")));
    // Five ids are asked for and four come back: an unknown id is left out rather than answered
    // with an empty record.
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0x21], Hex("02"));         // first definition of id 21 wins
    // The low byte 05 comes first, and the top bit of 80 carries the sign.
    EXPECT_EQ(records[0x22], Hex("05 80"));      // -5, sign and magnitude
    EXPECT_EQ(records[0x23], Hex("01 02 03"));   // 0x010203, most significant first
    EXPECT_EQ(records[0x1B], Hex("01"));
    EXPECT_FALSE(records.contains(0x99));
}

TEST_F(EmulatorTest, SingleItemGetPutsTheValueAtOffsetEight)
{
    StartPrinter();
    const QByteArray reply = Ask(Hex("1B 1D 1E 05 03 01 22 1B 1D 1F"));
    // Five prefix bytes, the count, the id and the length come first, which puts the value 05 80
    // at offset 8.
    EXPECT_EQ(reply, Hex("1B 1D 1E 05 03 01 22 02 05 80 1B 1D 1F"));
}

struct TSetCase
{
    const char *name;
    uint8_t id;
    // The whole sequence before the value. It need not contain the id used for the get: 1B is set
    // through 2B, and 4B through 04 13.
    const char *setBytes;
    const char *value;
};

class EmulatorSetTest : public EmulatorTest, public ::testing::WithParamInterface<TSetCase> {};

TEST_P(EmulatorSetTest, SetThenGetReturnsTheNewValue)
{
    const TSetCase c = GetParam();
    StartPrinter();
    // The set sits between an 05 01 frame and an 05 02 frame; the restart test below shows that a
    // value without the closing 05 02 is not kept.
    const QByteArray set = Hex("1B 1D 1E 05 01 1B 1D 1F") + Hex(c.setBytes) + Hex(c.value)
                           + Hex("1B 1D 1F 1B 1D 1E 05 02 1B 1D 1F");
    EXPECT_EQ(m_client.Write(set), set.size());
    // Must run before the get, or a stray answer to the set would be taken for the get's reply.
    const auto none = m_client.Read(64, 100);
    EXPECT_EQ(none.status, TVusbTestClient::kTimedOut) << "a set frame is not answered";
    QByteArray get = Hex("1B 1D 1E 05 03 01");
    get.append(char(c.id));
    get += Hex("1B 1D 1F");
    EXPECT_EQ(ParseGetReply(Ask(get)).value(c.id), Hex(c.value));
}

// Values such as 1B and 1B 1D repeat the start of the 1B 1D 1F tail, so they come back whole only
// if the emulator does not end the value at the first escape byte.
INSTANTIATE_TEST_SUITE_P(Values, EmulatorSetTest,
    ::testing::Values(TSetCase{"OneByteNegative", 0x21, "1B 1D 1E 00 21", "FB"},
                      TSetCase{"OneByteIsEscape", 0x21, "1B 1D 1E 00 21", "1B"},
                      TSetCase{"TwoBytes", 0x22, "1B 1D 1E 00 22", "2C 01"},
                      TSetCase{"TwoBytesWithTailInside", 0x22, "1B 1D 1E 00 22", "1B 1D"},
                      TSetCase{"ThreeBytes", 0x23, "1B 1D 1E 00 23", "80 00 01"},
                      TSetCase{"IdIsEscape", 0x1B, "1B 1D 1E 00 2B", "07"},
                      TSetCase{"InvoiceTopOfForm", 0x4B, "1B 1D 1E 04 13", "13 80"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EmulatorTest, FramesSplitOverManyWritesAreStillObeyed)
{
    StartPrinter();
    const QByteArray frame = Hex("1B 1D 1E 05 03 02 21 22 1B 1D 1F");
    // Eleven separate writes of one byte, so the emulator has to keep its parsing state from one
    // write to the next.
    for (char byte : frame)
        ASSERT_EQ(m_client.Write(QByteArray(1, byte)), 1);
    EXPECT_EQ(ParseGetReply(m_client.Read(4096, 5000).payload).size(), 2);
}

TEST_F(EmulatorTest, FramesInsidePrintDataAreObeyed)
{
    StartPrinter();
    const QByteArray job = QByteArray("\x1b@Hello\r\n\x0c", 10) + Hex("1B 1D 1E 05 03 01 21 1B 1D 1F") + "more";
    const QByteArray reply = Ask(job);
    // The exact match also shows that the text before and after the frame adds nothing to the
    // reply.
    EXPECT_EQ(reply, Hex("1B 1D 1E 05 03 01 21 01 02 1B 1D 1F"));
}

TEST_F(EmulatorTest, SchemeReadAsUtf16WithTheByteOrderMark)
{
    // Started directly because StartPrinter always passes the FX-100 scheme.
    ASSERT_TRUE(m_emulator.Start({"--scheme", TEmulatorProcess::Fixture("FX-200_Settings.Dat")}));
    ASSERT_TRUE(m_client.Connect(m_emulator.SocketPath()));
    EXPECT_EQ(m_client.DeviceId().mid(2, 22), QByteArray("MFG:Quillory;MDL:FX-20"));
    const auto records = ParseGetReply(Ask(Hex("1B 1D 1E 05 03 02 31 32 1B 1D 1F")));
    // One-byte values are in two's complement, 0x100 - 3 = 0xFD, unlike the sign and magnitude of
    // two-byte ones.
    EXPECT_EQ(records.value(0x31), Hex("FD"));      // -3
    EXPECT_EQ(records.value(0x32), Hex("2C 01"));   // 300
}

TEST(EmulatorStateTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot)
{
    QTemporaryDir folder;
    const QString state = folder.filePath("state.ini");
    const QStringList args = {"--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat"), "--state", state};
    {
        TEmulatorProcess emulator;
        ASSERT_TRUE(emulator.Start(args));
        TVusbTestClient client;
        ASSERT_TRUE(client.Connect(emulator.SocketPath()));
        const QByteArray saved = Hex("1B 1D 1E 05 01 1B 1D 1F 1B 1D 1E 00 21 07 1B 1D 1F 1B 1D 1E 05 02 1B 1D 1F");
        // The same opening frame and a set of item 22, but no 05 02 frame after it.
        const QByteArray unsaved = Hex("1B 1D 1E 05 01 1B 1D 1F 1B 1D 1E 00 22 09 00 1B 1D 1F");
        ASSERT_EQ(client.Write(saved + unsaved), saved.size() + unsaved.size());
        // The first process must have ended before the folder is listed and a second one starts on
        // the same state file.
        EXPECT_TRUE(emulator.Stop());
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"state.ini"}) << "no temporary file left";
    TEmulatorProcess emulator;
    ASSERT_TRUE(emulator.Start(args));
    TVusbTestClient client;
    ASSERT_TRUE(client.Connect(emulator.SocketPath()));
    ASSERT_GT(client.Write(Hex("1B 1D 1E 05 03 02 21 22 1B 1D 1F")), 0);
    const auto records = ParseGetReply(client.Read(4096, 5000).payload);
    EXPECT_EQ(records.value(0x21), Hex("07"));
    // Back to the default of -5, not the 09 00 that was written.
    EXPECT_EQ(records.value(0x22), Hex("05 80"));
}

TEST(EmulatorStateTest, ABrokenStateFileIsIgnored)
{
    QTemporaryDir folder;
    const QString state = folder.filePath("state.ini");
    QFile file(state);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Mixes bad hex, four bytes for the two-byte item 22, bytes that are not text, and a word
    // where a number belongs; the emulator must still start.
    file.write("value.21=zz\nvalue.22=01 02 03 04\n\xff\xfe garbage\nink-black=oops\n");
    file.close();
    TEmulatorProcess emulator;
    ASSERT_TRUE(emulator.Start({"--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat"), "--state", state}));
    TVusbTestClient client;
    ASSERT_TRUE(client.Connect(emulator.SocketPath()));
    ASSERT_GT(client.Write(Hex("1B 1D 1E 05 03 01 22 1B 1D 1F")), 0);
    EXPECT_EQ(ParseGetReply(client.Read(4096, 5000).payload).value(0x22), Hex("05 80"))
        << "a stored value of the wrong size gives the default";
}

} // namespace
