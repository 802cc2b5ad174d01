// SPDX-License-Identifier: Apache-2.0
#include "TcpPrinterPeer.h"
#include "../comm/FakeSpooler.h"

#include "comm/DriverChannel.h"
#include "driver/DeviceTransport.h"
#include "driver/PrinterDataStore.h"
#include "driver/StandInDriver.h"
#include "platform/PrinterDriver.h"
#include "tests/support/TestBytes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Exercises the driver calls from the printer name down to the device: the name selects a queue in
// the fake spooler, and the queue's address decides how the bytes travel. For exchanges a
// TTcpPrinterPeer on the loopback address plays the printer; it must exist before
// AddSocketPrinter, which needs its port number. The length passed to DriverExchange is the
// capacity on the way in and the number of bytes received on the way out. Driver, reply timeout
// and data file are shared by the whole process, so the fixture sets them anew for each test.
QByteArray Utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

const QByteArray kGetFrame = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x1B, 0x1D, 0x1F});
// Twelve bytes: the first seven of the request, two of its own, and the three of the tail. The
// tests below cut it at 4, 7 and 11 bytes, each time before the tail is complete.
const QByteArray kGetReply = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x01, 0xC5, 0x1B, 0x1D, 0x1F});

class StandInDriverTest : public ::testing::Test
{
protected:
    StandInDriverTest()
    {
        // Clears the driver slot before installing, so that no driver set earlier stays in use.
        // The short timeout keeps the tests with missing replies quick, and removing the file
        // keeps time data from passing from one test to the next.
        PrinterDriver::Set(nullptr);
        StandInDriver::Install();
        DeviceTransport::SetReplyTimeoutForTests(200);
        QFile::remove(PrinterDataStore::FilePath());
    }
    ~StandInDriverTest() override { DeviceTransport::SetReplyTimeoutForTests(0); }

    void AddSocketPrinter(const TTcpPrinterPeer &peer)
    {
        m_spooler.AddPrinter("P", QString("socket://127.0.0.1:%1").arg(peer.Port()));
    }

    TFakeSpooler m_spooler;
};

TEST_F(StandInDriverTest, TimeDataKeepsItsUtf16Bytes)
{
    m_spooler.AddPrinter("P", "vusb://x");
    const QString text = "2017/08/09 10:10:33 0";
    ASSERT_TRUE(SetDriverTimeData("P", Utf16(text)));
    QByteArray buffer;
    ASSERT_TRUE(GetDriverTimeData("P", buffer, 256));
    // The text has 21 characters of two bytes each, and no terminator is added. That makes 42 the
    // smallest capacity that works and 41 the largest that is refused.
    EXPECT_EQ(buffer.size(), 42);
    EXPECT_EQ(buffer, Utf16(text));
    // Too small a buffer is refused rather than cut.
    QByteArray small("kept");
    EXPECT_FALSE(GetDriverTimeData("P", small, 41));
    EXPECT_EQ(small, QByteArray("kept"));
    EXPECT_EQ(DriverLastError(), PrinterData::MoreData);
}

TEST_F(StandInDriverTest, TimeDataIsPerPrinterAndMissingUntilSet)
{
    m_spooler.AddPrinter("A", "vusb://x");
    m_spooler.AddPrinter("B", "vusb://y");
    QByteArray buffer;
    EXPECT_FALSE(GetDriverTimeData("A", buffer, 256));
    EXPECT_EQ(DriverLastError(), PrinterData::FileNotFound);
    ASSERT_TRUE(SetDriverTimeData("A", Utf16("a")));
    // Storing a value for A must not make one appear for B. An unknown printer is refused when
    // storing as well, not only when reading.
    EXPECT_FALSE(GetDriverTimeData("B", buffer, 256));
    EXPECT_FALSE(SetDriverTimeData("missing", Utf16("a")));
}

TEST_F(StandInDriverTest, SocketDeviceGetsTheRequestAndTheReplyComesBack)
{
    TTcpPrinterPeer peer(kGetFrame.size(), kGetReply);
    AddSocketPrinter(peer);
    int length = 64;
    QByteArray reply;
    ASSERT_TRUE(DriverExchange("P", kGetFrame, length, reply));
    EXPECT_EQ(peer.Received(), kGetFrame);
    EXPECT_EQ(reply, kGetReply);
    EXPECT_EQ(length, kGetReply.size());
}

TEST_F(StandInDriverTest, BytesBeforeTheFrameStartAreDropped)
{
    TTcpPrinterPeer peer(kGetFrame.size(), Bytes({0xEE, 0x00}) + kGetReply);
    AddSocketPrinter(peer);
    int length = 64;
    QByteArray reply;
    ASSERT_TRUE(DriverExchange("P", kGetFrame, length, reply));
    EXPECT_EQ(reply, kGetReply);
}

TEST_F(StandInDriverTest, WriteOnlyRequestReadsNothing)
{
    // The peer waits for a megabyte that never comes, so it never sends its reply. With a length
    // of 0 the exchange has to succeed without waiting for one.
    TTcpPrinterPeer peer(1 << 20, kGetReply);
    AddSocketPrinter(peer);
    int length = 0;
    QByteArray reply;
    ASSERT_TRUE(DriverExchange("P", kGetFrame, length, reply));
    EXPECT_EQ(length, 0);
}

TEST_F(StandInDriverTest, SilentPrinterFailsAfterTheTimeout)
{
    // The peer keeps the connection open and says nothing, so the timeout has to end the call, not
    // a closed socket.
    TTcpPrinterPeer peer(1 << 20, QByteArray());
    AddSocketPrinter(peer);
    int length = 64;
    QByteArray reply;
    EXPECT_FALSE(DriverExchange("P", kGetFrame, length, reply));
    EXPECT_EQ(length, 0);
}

TEST_F(StandInDriverTest, TruncatedReplyFailsWithWhatArrived)
{
    TTcpPrinterPeer peer(kGetFrame.size(), kGetReply.left(7));
    AddSocketPrinter(peer);
    int length = 64;
    QByteArray reply;
    EXPECT_FALSE(DriverExchange("P", kGetFrame, length, reply));
    // Bytes in the reply are therefore no sign of success; the return value decides.
    EXPECT_EQ(reply, kGetReply.left(7));
}

// The copy stays within the capacity; an answer cut to it answers nothing.
TEST_F(StandInDriverTest, ReplyStopsAtTheCapacity)
{
    TTcpPrinterPeer peer(kGetFrame.size(), kGetReply);
    AddSocketPrinter(peer);
    int length = 4;
    QByteArray reply;
    EXPECT_FALSE(DriverExchange("P", kGetFrame, length, reply));
    // Although the call fails, the length still tells how many bytes were copied, here the full
    // capacity.
    EXPECT_EQ(length, 4);
    EXPECT_EQ(reply, kGetReply.left(4));
}

TEST_F(StandInDriverTest, UnreachableOrUnsupportedDevicesFail)
{
    int length = 64;
    QByteArray reply;
    m_spooler.AddPrinter("P", "lpd://127.0.0.1/queue");
    EXPECT_FALSE(DriverExchange("P", kGetFrame, length, reply));
    m_spooler.AddPrinter("P", "socket://127.0.0.1:1");
    // Nothing is expected to listen on port 1, so the connection itself fails. The length is set
    // again before each call because a failed exchange may have changed it.
    length = 64;
    EXPECT_FALSE(DriverExchange("P", kGetFrame, length, reply));
    // A USB printer that is not attached.
    m_spooler.AddPrinter("P", "vusb://Nobody/None?serial=0");
    length = 64;
    EXPECT_FALSE(DriverExchange("P", kGetFrame, length, reply));
}

// Cutting the reply to 11 bytes removes only the last byte of the tail, which is enough to leave
// it incomplete. The third case holds both marks in the wrong order, so finding each of them
// somewhere is not sufficient.
TEST(FrameCompletion, TailMustFollowAFrameStart)
{
    EXPECT_TRUE(DeviceTransport::FrameComplete(kGetReply));
    EXPECT_FALSE(DeviceTransport::FrameComplete(kGetReply.left(11)));
    EXPECT_FALSE(DeviceTransport::FrameComplete(Bytes({0x1B, 0x1D, 0x1F, 0x1B, 0x1D, 0x1E})));
    // The start's own bytes do not count as the tail.
    EXPECT_FALSE(DeviceTransport::FrameComplete(Bytes({0x1B, 0x1D, 0x1E, 0x1F})));
}

} // namespace
