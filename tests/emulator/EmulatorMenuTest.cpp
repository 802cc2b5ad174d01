// SPDX-License-Identifier: Apache-2.0
// The menu download: model query and menu query, with their faults.
#include "EmulatorTestSupport.h"

#include <zlib.h>

namespace {

// Starts the emulator as a real process and checks its answers to the model and menu queries, byte
// by byte. Replies are searched or cut at fixed offsets, with Le32At reading lengths and Unpack
// turning a menu block back into a file that can be compared with the fixture. Tests that use
// StartPrinter get a printer with both scheme and menu; the others start their own
// TEmulatorProcess because they need other arguments or several printers. This fixed challenge
// lets ChallengeCrc work out the expected checksum on its own.
const QByteArray kChallenge = Hex("5A 17 C3 08 91 E4 2B 6D");

QByteArray ModelQuery()
{
    return Hex("1B 1D 1E 04 0F 08") + kChallenge + Hex("1B 1D 1F");
}

QByteArray ChallengeCrc()
{
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(kChallenge.constData()),
                            uInt(kChallenge.size()));
    QByteArray out(4, '\0');
    // The least significant byte goes first, so a CRC of 0x11223344 becomes 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        out[i] = char(crc >> (8 * i));
    return out;
}

uint32_t Le32At(const QByteArray &data, int pos)
{
    uint32_t v = 0;
    // Goes from the last byte down, so the byte at pos ends up lowest: 2C 01 00 00 gives 0x12C, or
    // 300. There is no bounds check, so pos + 3 must lie inside data.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(data[pos + i]);
    return v;
}

// Unpacks a file block: 4A 5A 01 00, size, 8 bytes, zlib stream.
bool Unpack(const QByteArray &block, QByteArray &file)
{
    // The fixed part takes 4 + 4 + 8 = 16 bytes; a shorter block has no room for the size field
    // and the stream offset used below.
    if (!block.startsWith(Hex("4A 5A 01 00")) || block.size() < 16)
        return false;
    uLongf size = Le32At(block, 4);
    // uncompress does not grow its target, so the buffer must have the declared size beforehand.
    file.resize(qsizetype(size));
    // size goes in as the capacity and comes back as the number of bytes written. A stream that is
    // too long fails in uncompress, and one that is too short fails the comparison. After a false
    // result the content of file means nothing.
    return uncompress(reinterpret_cast<Bytef *>(file.data()), &size,
                      reinterpret_cast<const Bytef *>(block.constData() + 16), uLong(block.size() - 16)) == Z_OK
           && size == uLongf(file.size());
}

TEST_F(EmulatorTest, ModelQueryAnswersTheCrcOfTheChallengeThenTheName)
{
    StartPrinter();
    const QByteArray reply = Ask(ModelQuery());
    const int at = reply.indexOf(ChallengeCrc());
    ASSERT_GE(at, 0) << reply.toHex(' ').constData();
    // The CRC fills at to at + 3 and two more bytes follow, so the name's length is at at + 6 and
    // its text starts at at + 7.
    const int length = uint8_t(reply[at + 6]);
    EXPECT_EQ(reply.mid(at + 7, length), QByteArray("FX-100"));
}

TEST_F(EmulatorTest, BadCrcFaultAnswersWithoutTheCrc)
{
    StartPrinter({"--fault", "bad-crc"});
    const QByteArray reply = Ask(ModelQuery());
    // Shows that a real reply came; an empty one would pass the next check as well.
    EXPECT_GT(reply.size(), 10);
    EXPECT_EQ(reply.indexOf(ChallengeCrc()), -1);
}

TEST_F(EmulatorTest, MenuQueryCarriesTheWholeFileAtOnce)
{
    StartPrinter();
    const QByteArray reply = Ask(Hex("1B 1D 1E 06 03 1B 1D 1F"));
    ASSERT_TRUE(reply.startsWith(Hex("1B 1D 1E 06 03")));
    const uint32_t total = Le32At(reply, 5);
    EXPECT_GE(uint32_t(reply.size()), total);
    // The block starts 11 bytes after the header and one byte follows it.
    const QByteArray block = reply.mid(11, reply.size() - 12);
    // With 11 bytes in front and one behind, the whole reply must be total + 12 bytes long.
    EXPECT_EQ(uint32_t(block.size()), total);
    QByteArray file;
    ASSERT_TRUE(Unpack(block, file));
    EXPECT_EQ(file, ReadWholeFile(TEmulatorProcess::Fixture("FX-100_Menu.Dat")));
}

TEST_F(EmulatorTest, MenuSplitSendsHeaderAndLengthThenTheBlockOnTheNextRead)
{
    StartPrinter({"--fault", "menu-split"});
    const QByteArray head = Ask(Hex("1B 1D 1E 06 03 1B 1D 1F"));
    // Only what precedes the block arrives: 5 prefix bytes, 4 length bytes and 2 more.
    ASSERT_EQ(head.size(), 11);
    const uint32_t total = Le32At(head, 5);
    // No second query is written; the block must already be waiting for this read.
    const auto rest = m_client.Read(total, 5000);
    ASSERT_EQ(rest.status, TVusbTestClient::kOk);
    ASSERT_EQ(uint32_t(rest.payload.size()), total);
    QByteArray file;
    ASSERT_TRUE(Unpack(rest.payload, file));
    EXPECT_EQ(file, ReadWholeFile(TEmulatorProcess::Fixture("FX-100_Menu.Dat")));
}

// The block left in the printer after the header was read goes to the next
// handle that reads, whether it was opened before or after the first closed.
TEST_F(EmulatorTest, MenuSplitBlockIsReadThroughTheNextHandle)
{
    StartPrinter({"--fault", "menu-split"});
    for (const bool openBeforeClose : {true, false}) {
        SCOPED_TRACE(openBeforeClose ? "opened before the first closed" : "opened after");
        // Both handles are made anew in each pass, while the one emulator serves both passes and
        // gets a fresh query each time.
        TVusbTestClient first;
        ASSERT_TRUE(first.Connect(m_emulator.SocketPath()));
        ASSERT_GT(first.Write(Hex("1B 1D 1E 06 03 1B 1D 1F")), 0);
        const auto head = first.Read(32768, 5000);
        ASSERT_EQ(head.status, TVusbTestClient::kOk);
        ASSERT_EQ(head.payload.size(), 11);
        TVusbTestClient next;
        if (openBeforeClose) {
            ASSERT_TRUE(next.Connect(m_emulator.SocketPath()));
            ASSERT_GE(next.Status(), 0);   // the printer has taken the new handle
        }
        first.Disconnect();
        if (!openBeforeClose)
            ASSERT_TRUE(next.Connect(m_emulator.SocketPath()));
        const uint32_t total = Le32At(head.payload, 5);
        // This handle never wrote a query, so the bytes can only be the remainder of the answer to
        // the first one.
        const auto rest = next.Read(total, 5000);
        ASSERT_EQ(rest.status, TVusbTestClient::kOk);
        EXPECT_EQ(uint32_t(rest.payload.size()), total);
        EXPECT_TRUE(rest.payload.startsWith(Hex("4A 5A 01 00")));
    }
}

TEST_F(EmulatorTest, MenuFaultsSpoilTheirPart)
{
    struct TCase
    {
        const char *fault;
        std::function<void(const QByteArray &)> check;
    };
    // Offset 5 is the length in front of the block. The block begins at 11 and holds its own size
    // at 4, which gives offset 15 for the huge-size case.
    const TCase cases[] = {
        {"zero-length", [](const QByteArray &r) { EXPECT_EQ(Le32At(r, 5), 0u); }},
        {"huge-size", [](const QByteArray &r) { EXPECT_EQ(Le32At(r, 15), 0xFFFFFFFFu); }},
        {"bad-zlib",
         [](const QByteArray &r) {
             QByteArray file;
             EXPECT_FALSE(Unpack(r.mid(11, r.size() - 12), file));
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.fault);
        // The fault is a start argument, so each case needs its own process; the destructor stops
        // it before the next case starts.
        TEmulatorProcess emulator;
        ASSERT_TRUE(emulator.Start({"--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat"), "--menu",
                                    TEmulatorProcess::Fixture("FX-100_Menu.Dat"), "--fault", c.fault}));
        TVusbTestClient client;
        ASSERT_TRUE(client.Connect(emulator.SocketPath()));
        ASSERT_GT(client.Write(Hex("1B 1D 1E 06 03 1B 1D 1F")), 0);
        const auto r = client.Read(32768, 5000);
        ASSERT_EQ(r.status, TVusbTestClient::kOk);
        ASSERT_TRUE(r.payload.startsWith(Hex("1B 1D 1E 06 03 ")));
        c.check(r.payload);
    }
}

// Does without the fixture, since StartPrinter always passes a menu file.
TEST(EmulatorMenuTest, WithoutAMenuFileTheLengthIsZero)
{
    TEmulatorProcess emulator;
    ASSERT_TRUE(emulator.Start({"--scheme", TEmulatorProcess::Fixture("FX-100_Settings.Dat")}));
    TVusbTestClient client;
    ASSERT_TRUE(client.Connect(emulator.SocketPath()));
    ASSERT_GT(client.Write(Hex("1B 1D 1E 06 03 1B 1D 1F")), 0);
    const auto r = client.Read(32768, 5000);
    // Five prefix bytes and four length bytes are the least that Le32At can read from at offset 5.
    ASSERT_GE(r.payload.size(), 9);
    EXPECT_EQ(Le32At(r.payload, 5), 0u);
}

} // namespace
