// SPDX-License-Identifier: Apache-2.0
#include "FakeSpooler.h"
#include "VirtualPrinterFixture.h"

#include "base/GlobalString.h"
#include "comm/UsbExchange.h"
#include "platform/MessageBox.h"
#include "platform/QtCompat.h"
#include "tests/support/TestBytes.h"

#include <QTimer>

namespace {

// Drives UsbExchange against one scripted virtual printer and checks the bytes sent, the reply and
// count handed back, and what the user is told. The fixture's base class sets the device up as USB
// printer 0. Tests that go by name also add a queue to m_spooler with DevicePort() as its port, so
// a name leads through the queue and the port to the same device. A reply has to be queued before
// the exchange, since the call returns only when the exchange is over. Message boxes end up in
// m_boxes instead of on the screen.
const QString kGetHex = "1B 1D 1E 05 03 01 20 1B 1D 1F";
// Repeats the first seven bytes of the request, then carries two bytes of its own and the closing
// 1B 1D 1F. The total of 12 bytes matters to the tests that compare counts or give a smaller
// limit.
const QByteArray kReply = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x01, 0x07, 0x1B, 0x1D, 0x1F});

// The timeout is normally TimeOutPage plus the second argument, 3500 + 200 = 3700. With
// AffirmReadDisable set it is a fixed 1500, not an upper limit: a TimeOutPage of 100 still gives
// 1500.
TEST(ExchangeTimeout, ShortTimeoutOnceAffirmReadDisableIsSet)
{
    TTagSections settings;
    settings.TimeOutPage = 3500;
    EXPECT_EQ(UsbExchange::ReadTimeout(settings, 200), 3700);
    EXPECT_EQ(UsbExchange::ReadTimeout(settings, 0), 3500);
    settings.AffirmReadDisable = true;
    EXPECT_EQ(UsbExchange::ReadTimeout(settings, 200), 1500);
    settings.TimeOutPage = 100;
    EXPECT_EQ(UsbExchange::ReadTimeout(settings, 0), 1500);
}

class UsbExchangeTest : public TVirtualPrinterFixture
{
protected:
    UsbExchangeTest()
    {
        // The interceptor is process-wide and holds a pointer to this fixture, so the destructor
        // must clear it before m_boxes goes away. Answering Ok at once keeps a box from blocking
        // the run.
        MessageBox::SetInterceptor([this](const MessageBox::Request &request) {
            m_boxes.append(request.Caption + "|" + request.Text);
            return int(MessageBox::Ok);
        });
    }
    ~UsbExchangeTest() override { MessageBox::SetInterceptor({}); }

    TFakeSpooler m_spooler;
    QStringList m_boxes;
};

TEST_F(UsbExchangeTest, DeliversTheReplyFromTheFrameStart)
{
    // The two bytes ahead of the frame must be gone from the reply and must not be counted: 14
    // bytes arrive and 12 are reported.
    m_device->QueueReplyAfterWrite(Bytes({0x00, 0x11}) + kReply);
    QByteArray reply;
    int n = 1024;
    ASSERT_TRUE(UsbExchange::DoWriteAndReadPrinter(m_settings, 0, kGetHex, reply, 1023, n, true,
                                                   false, 0, true));
    EXPECT_EQ(reply, kReply);
    EXPECT_EQ(n, kReply.size());
}

// Twelve bytes do not fit the limit of 10. The call still returns true, so a caller has to look at
// the count as well as the result.
TEST_F(UsbExchangeTest, ReplyLongerThanTheBufferGivesCountZero)
{
    m_device->QueueReplyAfterWrite(kReply);
    QByteArray reply;
    int n = 1024;
    EXPECT_TRUE(UsbExchange::DoWriteAndReadPrinter(m_settings, 0, kGetHex, reply, 10, n, true,
                                                   false, 0, false));
    EXPECT_EQ(n, 0);
}

TEST_F(UsbExchangeTest, FailedReadLeavesNoCountBehind)
{
    QByteArray reply;
    // Starts at a value other than zero, so the 0 expected below proves that the failed call wrote
    // the count itself.
    int n = 1024;
    EXPECT_FALSE(UsbExchange::DoWriteAndReadPrinter(m_settings, 0, kGetHex, reply, 1023, n, true,
                                                    false, 0, true));
    EXPECT_EQ(n, 0);
}

TEST_F(UsbExchangeTest, UserInterfaceEventsRunWhileWaiting)
{
    m_device->SetReadDelayMs(100);
    m_device->QueueReplyAfterWrite(kReply);
    bool timerRan = false;
    // A zero timer fires only when this thread processes events. Nothing else in the test does so,
    // which means the flag can only be set from inside the exchange while the device holds its
    // reply back.
    QTimer::singleShot(0, [&] { timerRan = true; });
    QByteArray reply;
    int n = 1024;
    ASSERT_TRUE(UsbExchange::DoWriteAndReadPrinter(m_settings, 0, kGetHex, reply, 1023, n, true,
                                                   false, 0, true));
    EXPECT_TRUE(timerRan);
}

TEST_F(UsbExchangeTest, ByNameReachesTheUsbPrinterOfThePort)
{
    m_spooler.AddPrinter("P", DevicePort());
    m_device->QueueReplyAfterWrite(kReply);
    QByteArray reply;
    int n = 1024;
    ASSERT_TRUE(UsbExchange::DoWriteAndReadPrinter(m_settings, QString("P"), kGetHex, reply, 1023,
                                                   n, true, false, 10, true));
    EXPECT_EQ(reply, kReply);
}

// Each name fails for its own reason: a queue marked offline although its printer is attached, a
// port that is not USB, and a queue that does not exist. This path also stays silent towards the
// user, unlike WritePrinter and WriteAndReadPrinter.
TEST_F(UsbExchangeTest, ByNameRefusesOfflineNonUsbAndUnknownPrintersWithoutSending)
{
    m_spooler.AddPrinter("Off", DevicePort(), "Quillory RV-218", true);
    m_spooler.AddPrinter("Net", "socket://127.0.0.1:9100");
    for (const QString &name : {QString("Off"), QString("Net"), QString("missing")}) {
        QByteArray reply;
        int n = 1024;
        EXPECT_FALSE(UsbExchange::DoWriteAndReadPrinter(m_settings, name, kGetHex, reply, 1023, n,
                                                        true, false, 0, true))
            << name.toStdString();
    }
    EXPECT_TRUE(m_device->Written().isEmpty());
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(UsbExchangeTest, ByNameOnAPortWithoutAttachedPrinterFails)
{
    // The port names serial 0000 while the attached device reports 4711, so nothing may be sent to
    // that device in its place.
    m_spooler.AddPrinter("Gone", "usb://Quillory/RV-218?serial=0000");
    QByteArray reply;
    int n = 1024;
    EXPECT_FALSE(UsbExchange::DoWriteAndReadPrinter(m_settings, QString("Gone"), kGetHex, reply,
                                                    1023, n, true, false, 0, true));
    EXPECT_TRUE(m_device->Written().isEmpty());
}

TEST_F(UsbExchangeTest, WritePrinterSendsTheBytesToTheCurrentPrinter)
{
    m_spooler.AddPrinter("P", DevicePort());
    // WritePrinter takes no printer argument; it finds the queue through this global, which must
    // be set before the call.
    g_strPrinterName = "P";
    ASSERT_TRUE(UsbExchange::WritePrinter(m_settings, Bytes({0x1B, 0x40, 0x0A})));
    EXPECT_EQ(m_device->Written(), Bytes({0x1B, 0x40, 0x0A}));
    EXPECT_EQ(m_device->ReadRequests(), 1);   // only the read-away before the command
}

TEST_F(UsbExchangeTest, WriteAndReadPrinterReturnsTheReply)
{
    m_spooler.AddPrinter("P", DevicePort());
    g_strPrinterName = "P";
    m_device->QueueReplyAfterWrite(kReply);
    QByteArray reply;
    int n = 1024;
    ASSERT_TRUE(UsbExchange::WriteAndReadPrinter(m_settings, Bytes({0x1B, 0x1D, 0x1E}), true, reply,
                                                 n, 1023));
    EXPECT_EQ(reply, kReply);
}

TEST_F(UsbExchangeTest, MissingOrOfflinePrinterIsToldToTheUser)
{
    m_spooler.AddPrinter("Off", DevicePort(), "Quillory RV-218", true);
    for (const QString &name : {QString("missing"), QString("Off")}) {
        g_strPrinterName = name;
        QByteArray reply;
        int n = 1024;
        EXPECT_FALSE(UsbExchange::WritePrinter(m_settings, "x"));
        EXPECT_FALSE(UsbExchange::WriteAndReadPrinter(m_settings, "x", true, reply, n, 1023));
    }
    const QString box = g_GlobalString.HintTitle + "|" + g_GlobalString.PrinterNotFound;
    // Two names with two calls each make four boxes, and a missing printer and an offline one give
    // the same text.
    EXPECT_EQ(m_boxes, QtCompat::Filled<QStringList>(4, box));
    EXPECT_TRUE(m_device->Written().isEmpty());
}

} // namespace
