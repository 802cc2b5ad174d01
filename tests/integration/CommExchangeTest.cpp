// SPDX-License-Identifier: Apache-2.0
// The two ways to the printer against an emulated printer queue on the
// private CUPS server: USB exchanges by printer name, the driver data
// channel through the stand-in driver, the refusals, and the printer's
// faults.

#include "tests/integration/CommEmulator.h"
#include "tests/integration/CupsTestQueues.h"

#include "base/AppState.h"
#include "comm/DriverChannel.h"
#include "comm/Frames.h"
#include "comm/HexString.h"
#include "comm/PrinterDiscovery.h"
#include "comm/ReplyDecoding.h"
#include "comm/UsbExchange.h"
#include "driver/DeviceTransport.h"
#include "scheme/SchemeOptions2.h"

#include <QElapsedTimer>
#include <QThread>

#include <memory>

#include <gtest/gtest.h>

namespace {

class CommAgainstEmulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!TCupsTestQueues::ServerAnswers(why))
            GTEST_SKIP() << why.toStdString();
        UseSampleDriverDirectory();
        ResetAppState();
        DeviceTransport::SetReplyTimeoutForTests(500);
    }
    void TearDown() override { DeviceTransport::SetReplyTimeoutForTests(0); }

    // Starts the emulator and a USB queue on it; loads the queue's scheme.
    bool StartPrinter(const QStringList &faults = {}, bool withTcp = false)
    {
        m_emulator = std::make_unique<TCommEmulator>(faults, withTcp);
        if (!m_emulator->Error().isEmpty()) {
            ADD_FAILURE() << m_emulator->Error().toStdString();
            return false;
        }
        m_queue = m_queues.AddQueue("comm", m_emulator->UsbPort(), "Quillory RV-218");
        if (m_queue.isEmpty()) {
            ADD_FAILURE() << "queue not added: " << m_queues.LastOutput().toStdString();
            return false;
        }
        QString schemeFile;
        EXPECT_TRUE(GetSchemeFileFromDriver(m_queue, schemeFile));
        m_scheme.LoadFromFile(schemeFile);
        m_scheme.LoadPrinterMenu(schemeFile);   // menu version 0: the items are in the scheme
        m_settings = m_scheme.GlobalInfos();
        m_scheme.GetItem(PageCode::Base, 1, m_formLength);   // id 51, two bytes, default 66
        return m_formLength.GetInstruction == "51";
    }

    bool UsbGet(const QString &printer, QByteArray &reply)
    {
        int n = 1024;
        return UsbExchange::DoWriteAndReadPrinter(m_settings, printer,
                                                  Frames::GetItemFrame(m_settings, m_formLength),
                                                  reply, 1023, n, true, false,
                                                  int(m_settings.WriteReadDelay), true);
    }

    bool DriverGet(const QString &printer, QByteArray &reply)
    {
        QByteArray request;
        EXPECT_TRUE(HexString::StrideToBytes(Frames::GetItemFrame(m_settings, m_formLength), request));
        int length = 64;
        return DriverExchange(printer, request, length, reply);
    }

    int32_t Decoded(const QByteArray &reply)
    {
        int32_t value = kNotReadMarker;
        Reply::DecodeSingleItemReply(reply, m_formLength.nParameterByte, value);
        return value;
    }

    TCupsTestQueues m_queues;
    std::unique_ptr<TCommEmulator> m_emulator;
    QString m_queue;
    TSchemeOptions2 m_scheme;
    TTagSections m_settings;
    TSettingItem m_formLength;
};

TEST_F(CommAgainstEmulator, UsbGetSendsTheExactFrameAndReadsTheValue)
{
    ASSERT_TRUE(StartPrinter());
    QByteArray reply;
    ASSERT_TRUE(UsbGet(m_queue, reply));
    EXPECT_EQ(Decoded(reply), 66);
    EXPECT_EQ(m_emulator->Received(), QStringList({"1B 1D 1E 05 03 01 51 1B 1D 1F"}));
}

TEST_F(CommAgainstEmulator, UsbPageGetAnswersEveryItem)
{
    ASSERT_TRUE(StartPrinter());
    ArrSettingItems items;
    for (int i = 0; i < m_scheme.GetItemLength(PageCode::Base); ++i) {
        TSettingItem item;
        m_scheme.GetItem(PageCode::Base, i, item);
        items.append(item);
    }
    QString frame;
    ASSERT_TRUE(Frames::GetPageFrame(m_settings, items, frame));
    QByteArray delivered;
    int n = 4096;
    ASSERT_TRUE(UsbExchange::DoWriteAndReadPrinter(m_settings, m_queue, frame, delivered, 4095, n,
                                                   true, false, int(m_settings.WriteReadDelay), true));
    QByteArray reply;
    ASSERT_TRUE(Reply::LocateGetReply(m_settings.ReturnPrefix, delivered, reply));
    ASSERT_GT(reply.size(), 6);
    EXPECT_GT(uint8_t(reply[5]), 0);
    EXPECT_EQ(m_emulator->Received(), QStringList({HexString::FromBytes(HexString::CompactToBytes(frame))}));
}

TEST_F(CommAgainstEmulator, DriverSetThenGetThroughTheChannel)
{
    ASSERT_TRUE(StartPrinter());
    const QString setFrame = Frames::SetItemFrame(m_settings, m_formLength, 72);
    QByteArray request;
    ASSERT_TRUE(HexString::StrideToBytes(setFrame, request));
    int length = 0;
    QByteArray reply;
    ASSERT_TRUE(DriverExchange(m_queue, request, length, reply));
    EXPECT_EQ(length, 0);
    ASSERT_TRUE(DriverGet(m_queue, reply));
    EXPECT_EQ(Decoded(reply), 72);
    const QStringList received = m_emulator->Received();
    ASSERT_FALSE(received.isEmpty());
    EXPECT_EQ(received.first(), "1B 1D 1E 05 01 1B 1D 1F 1B 1D 1E 03 51 48 00 1B 1D 1F 1B 1D 1E 05 02 1B 1D 1F");
}

TEST_F(CommAgainstEmulator, OfflinePrinterIsRefusedWithoutSending)
{
    ASSERT_TRUE(StartPrinter());
    ASSERT_TRUE(m_queues.Run("cupsdisable", {m_queue}));
    QString port;
    bool onLine = true;
    ASSERT_TRUE(GetPrinterPort(m_queue, port, onLine));
    EXPECT_FALSE(onLine);
    QByteArray reply;
    EXPECT_FALSE(UsbGet(m_queue, reply));
    EXPECT_TRUE(m_emulator->Received().isEmpty());
}

TEST_F(CommAgainstEmulator, NonUsbPrinterIsRefusedOverUsbButAnsweredByTheDriver)
{
    ASSERT_TRUE(StartPrinter({}, true));
    const QString network = m_queues.AddQueue("commnet", m_emulator->SocketUri(), "Quillory RV-218");
    ASSERT_FALSE(network.isEmpty()) << m_queues.LastOutput().toStdString();
    QByteArray reply;
    EXPECT_FALSE(UsbGet(network, reply));
    EXPECT_TRUE(m_emulator->Received().isEmpty());
    ASSERT_TRUE(DriverGet(network, reply));
    EXPECT_EQ(Decoded(reply), 66);
}

TEST_F(CommAgainstEmulator, SilentPrinterFailsWithinTheShortTimeout)
{
    ASSERT_TRUE(StartPrinter({"no-reply"}));
    m_settings.AffirmReadDisable = true;
    QElapsedTimer elapsed;
    elapsed.start();
    QByteArray reply;
    EXPECT_FALSE(UsbGet(m_queue, reply));
    // An upper bound only: the read gives up after 1500 ms, not TimeOutPage.
    EXPECT_LT(elapsed.elapsed(), 1500 + 1500);
    EXPECT_EQ(m_emulator->Received(), QStringList({"1B 1D 1E 05 03 01 51 1B 1D 1F"}));
    EXPECT_FALSE(DriverGet(m_queue, reply));
}

TEST_F(CommAgainstEmulator, SilentPrinterSwitchesToTheShortTimeoutWhenReadOnLastFailIsZero)
{
    ASSERT_TRUE(StartPrinter({"no-reply"}));
    m_settings.ReadOnLastFail = 0;
    m_settings.TimeOutPage = 200;
    m_settings.WriteReadDelay = 0;
    QByteArray reply;
    EXPECT_FALSE(UsbGet(m_queue, reply));
    EXPECT_TRUE(m_settings.AffirmReadDisable);
    EXPECT_EQ(UsbExchange::ReadTimeout(m_settings, 0), 1500);
}

// Junk, or a whole get reply for an item not asked for, before the reply
// (one printer per test: the list of attached USB printers is taken once).
TEST_F(CommAgainstEmulator, JunkBeforeTheReplyIsSkipped)
{
    ASSERT_TRUE(StartPrinter({"garbage"}));
    QByteArray reply;
    ASSERT_TRUE(UsbGet(m_queue, reply));
    EXPECT_EQ(Decoded(reply), 66);
    ASSERT_TRUE(DriverGet(m_queue, reply));
    EXPECT_EQ(Decoded(reply), 66);
}

TEST_F(CommAgainstEmulator, ForeignReplyBeforeTheReplyIsSkipped)
{
    ASSERT_TRUE(StartPrinter({"foreign"}));
    QByteArray reply;
    ASSERT_TRUE(UsbGet(m_queue, reply));
    EXPECT_EQ(Decoded(reply), 66);
    ASSERT_TRUE(DriverGet(m_queue, reply));
    EXPECT_EQ(Decoded(reply), 66);
}

// A get reply that came after its reader gave up is read away before the
// next command goes out: here a set, after which a get reads the new value,
// not the old one of the late reply.
TEST_F(CommAgainstEmulator, WaitingLateReplyIsReadAwayBeforeTheNextCommand)
{
    ASSERT_TRUE(StartPrinter({"delay=300"}));
    m_settings.AffirmReadDisable = false;
    m_settings.ReadOnLastFail = 1;
    m_settings.WriteReadDelay = 0;
    m_settings.TimeOutPage = 100;
    QByteArray reply;
    EXPECT_FALSE(UsbGet(m_queue, reply));
    QThread::msleep(400);   // the late reply (66) waits in the printer
    int n = 1024;
    ASSERT_TRUE(UsbExchange::DoWriteAndReadPrinter(m_settings, m_queue,
                                                   Frames::SetItemFrame(m_settings, m_formLength, 72),
                                                   reply, 1023, n, false, false, 0, true));
    m_settings.TimeOutPage = 2000;
    ASSERT_TRUE(UsbGet(m_queue, reply));
    EXPECT_EQ(Decoded(reply), 72);
}

TEST_F(CommAgainstEmulator, TruncatedReplyGivesNoValue)
{
    ASSERT_TRUE(StartPrinter({"truncate=8"}));
    QByteArray reply;
    // The USB read takes what came; it does not answer the get.
    EXPECT_FALSE(UsbGet(m_queue, reply));
    // The driver waits for the frame tail, which never comes.
    EXPECT_FALSE(DriverGet(m_queue, reply));
}

TEST_F(CommAgainstEmulator, DroppedConnectionFailsTheExchange)
{
    ASSERT_TRUE(StartPrinter({"drop"}));
    QByteArray reply;
    EXPECT_FALSE(UsbGet(m_queue, reply));
    EXPECT_FALSE(DriverGet(m_queue, reply));
}

} // namespace
