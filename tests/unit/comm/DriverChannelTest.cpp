// SPDX-License-Identifier: Apache-2.0
#include "FakeSpooler.h"

#include "comm/DriverBlock.h"
#include "comm/DriverChannel.h"
#include "platform/FileLock.h"
#include "platform/PrinterDriver.h"
#include "platform/WorkFolder.h"
#include "platform/SharedMemory.h"
#include "tests/support/TestBytes.h"

#include <QFile>

#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Drives DriverExchange through a whole round trip in one process: the request goes into a named
// shared memory block, the driver is called with that name as the value to query, and the reply is
// read back from the block. TRecordingDriver and TFakeSpooler install themselves while they live,
// and the fixture holds both. The block is gone after the exchange, so the driver copies it during
// the call; tests then inspect the copy, or set m_answer beforehand to write a reply. Object names
// begin with a slash, so this helper adds none.
QString ShmPath(const QString &name)
{
    return "/dev/shm" + name;
}

// A driver that looks at the request block during the trigger call, the way
// a printer driver would, and answers as the test says.
class TRecordingDriver : public IPrinterDriver
{
public:
    // There is one global driver slot, and the destructor sets it to null rather than to an
    // earlier driver, so two of these must not overlap.
    TRecordingDriver() { PrinterDriver::Set(this); }
    ~TRecordingDriver() override { PrinterDriver::Set(nullptr); }

    // Copies the request and its file mode before m_answer runs, so the record never shows the
    // reply. If the block cannot be opened, m_block stays empty and m_answer is skipped, but the
    // value and code are still returned.
    uint32_t GetPrinterData(const QString &printerName, const QString &deviceUri,
                            const QString &valueName, int capacity, QByteArray &data) override
    {
        ++m_calls;
        m_printerName = printerName;
        m_deviceUri = deviceUri;
        m_valueName = valueName;
        m_capacity = capacity;
        TSharedMemoryBlock block;
        if (block.Open(valueName, DriverBlock::kSize)) {
            // Request data starts at byte 128, so 256 bytes hold the whole header and the first
            // 128 bytes of data.
            m_block = QByteArray(reinterpret_cast<const char *>(block.Data()), 256);
            struct stat st {};
            if (::stat(QFile::encodeName(ShmPath(valueName)).constData(), &st) == 0)
                m_mode = st.st_mode & 0777;
            if (m_answer)
                m_answer(block.Data());
        }
        data = m_value;
        return m_code;
    }
    uint32_t SetPrinterData(const QString &, const QString &, const QString &, const QByteArray &) override
    {
        return PrinterData::NotSupported;
    }

    int m_calls = 0;
    QString m_printerName;
    QString m_deviceUri;
    QString m_valueName;
    int m_capacity = 0;
    QByteArray m_block;
    // Stays -1 when the mode could not be read, which no real mode equals.
    int m_mode = -1;
    std::function<void(unsigned char *)> m_answer;
    // The first byte is the driver's verdict, and non-zero means success.
    QByteArray m_value = Bytes({1, 0, 0, 0});
    uint32_t m_code = PrinterData::Success;
};

class DriverChannel : public ::testing::Test
{
protected:
    DriverChannel() { m_spooler.AddPrinter("P", "vusb://Quillory/RV-218?serial=7"); }

    TFakeSpooler m_spooler;
    TRecordingDriver m_driver;
    const QByteArray m_command = Bytes({0x1B, 0x1D, 0x1E, 0x10, 0x01, 0x1B, 0x1D, 0x1F});
};

TEST_F(DriverChannel, BlockLayoutOfAWriteOnlyCommand)
{
    int length = 0;
    QByteArray reply;
    ASSERT_TRUE(DriverExchange("P", m_command, length, reply));
    ASSERT_EQ(m_driver.m_calls, 1);
    const QByteArray &block = m_driver.m_block;
    // Numbers are stored low byte first: the eight-byte command appears as 08 00 00 00 at byte 4.
    EXPECT_EQ(block.left(12), Bytes({0x00, 0x00, 0x01, 0x00, 0x08, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(block.mid(12, 52), QByteArray(52, '\0'));
    // The printer name starts at byte 64 with two bytes per character, so "P" is 50 00, followed
    // by a zero terminator.
    EXPECT_EQ(block.mid(64, 4), Bytes({0x50, 0x00, 0x00, 0x00}));
    EXPECT_EQ(block.mid(128, 8), m_command);
    EXPECT_EQ(length, 0);
    // The trigger names the block; the driver learns the queue's device.
    EXPECT_EQ(m_driver.m_valueName, DriverBlock::ObjectNameOfThisSession());
    // The capacity covers only the four-byte value; the reply proper travels in the block.
    EXPECT_EQ(m_driver.m_capacity, 4);
    EXPECT_EQ(m_driver.m_deviceUri, QString("vusb://Quillory/RV-218?serial=7"));
}

TEST_F(DriverChannel, BlockIsPrivateAndRemovedAfterTheExchange)
{
    int length = 64;
    QByteArray reply;
    DriverExchange("P", m_command, length, reply);
    // Only the owner may read or write the block while it exists.
    EXPECT_EQ(m_driver.m_mode, 0600);
    EXPECT_FALSE(QFile::exists(ShmPath(DriverBlock::ObjectNameOfThisSession())));
}

TEST_F(DriverChannel, ReplyComesBackFromTheBlock)
{
    const QByteArray answer = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x01, 0xC5, 0x1B, 0x1D, 0x1F});
    m_driver.m_answer = [&](unsigned char *block) {
        // The reply field carries the caller's capacity on the way in. The driver overwrites it
        // with the real length, here 12, and that comes back through length.
        EXPECT_EQ(DriverBlock::ReadU32(block, DriverBlock::kOffsetReply), 64u);
        DriverBlock::WriteU32(block, DriverBlock::kOffsetReply, uint32_t(answer.size()));
        memcpy(block + DriverBlock::kOffsetData, answer.constData(), size_t(answer.size()));
    };
    int length = 64;
    QByteArray reply;
    ASSERT_TRUE(DriverExchange("P", m_command, length, reply));
    EXPECT_EQ(length, answer.size());
    EXPECT_EQ(reply, answer);
}

TEST_F(DriverChannel, ReplyLengthBeyondTheCapacityIsCutToIt)
{
    m_driver.m_answer = [](unsigned char *block) {
        // The driver claims and writes 5000 bytes although 16 were asked for, so only the first 16
        // may reach the caller.
        DriverBlock::WriteU32(block, DriverBlock::kOffsetReply, 5000);
        memset(block + DriverBlock::kOffsetData, 0xAB, 5000);
    };
    int length = 16;
    QByteArray reply;
    DriverExchange("P", m_command, length, reply);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(reply, QByteArray(16, char(0xAB)));

    // Even a length beyond the block stays inside it.
    m_driver.m_answer = [](unsigned char *block) {
        // As a signed 32-bit number this length would be -1, which a plain upper limit would let
        // through.
        DriverBlock::WriteU32(block, DriverBlock::kOffsetReply, 0xFFFFFFFFu);
    };
    length = 1 << 20;
    DriverExchange("P", m_command, length, reply);
    EXPECT_EQ(length, DriverBlock::kMaxData);
}

TEST_F(DriverChannel, FirstValueByteZeroFailsButTheReplyIsCopied)
{
    // Only the first byte counts; the ones after it do not rescue the call.
    m_driver.m_value = Bytes({0, 1, 1, 1});
    m_driver.m_answer = [](unsigned char *block) {
        DriverBlock::WriteU32(block, DriverBlock::kOffsetReply, 2);
        block[DriverBlock::kOffsetData] = 0x11;
        block[DriverBlock::kOffsetData + 1] = 0x22;
    };
    int length = 64;
    QByteArray reply;
    EXPECT_FALSE(DriverExchange("P", m_command, length, reply));
    EXPECT_EQ(reply, Bytes({0x11, 0x22}));
    // The driver call itself succeeded, so the error code stays 0 and the verdict shows only in
    // the return value.
    EXPECT_EQ(DriverLastError(), 0u);
}

TEST_F(DriverChannel, NoValueBytesStillSucceeds)
{
    // An empty value is no verdict, and only a zero byte that is present means failure.
    m_driver.m_value.clear();
    int length = 0;
    QByteArray reply;
    EXPECT_TRUE(DriverExchange("P", m_command, length, reply));
}

TEST_F(DriverChannel, RefusedValueFailsWithItsCode)
{
    m_driver.m_code = PrinterData::FileNotFound;
    int length = 0;
    QByteArray reply;
    EXPECT_FALSE(DriverExchange("P", m_command, length, reply));
    EXPECT_EQ(DriverLastError(), PrinterData::FileNotFound);
    // The block has to be removed on the failure path too.
    EXPECT_FALSE(QFile::exists(ShmPath(DriverBlock::ObjectNameOfThisSession())));
}

TEST_F(DriverChannel, MissingPrinterSendsNothing)
{
    int length = 0;
    QByteArray reply;
    EXPECT_FALSE(DriverExchange("missing", m_command, length, reply));
    EXPECT_EQ(m_driver.m_calls, 0);
}

TEST_F(DriverChannel, RequestLargerThanTheBlockIsRefused)
{
    int length = 0;
    QByteArray reply;
    // One byte too many is refused before the driver is called, while exactly kMaxData still fits.
    EXPECT_FALSE(DriverExchange("P", QByteArray(DriverBlock::kMaxData + 1, 'x'), length, reply));
    EXPECT_EQ(m_driver.m_calls, 0);
    EXPECT_TRUE(DriverExchange("P", QByteArray(DriverBlock::kMaxData, 'x'), length, reply));
}

TEST_F(DriverChannel, LongPrinterNameIsCutAndNeverOverwritesTheRequest)
{
    const QString name = QString(40, QChar('N'));
    m_spooler.AddPrinter(name, "vusb://x");
    int length = 0;
    QByteArray reply;
    ASSERT_TRUE(DriverExchange(name, m_command, length, reply));
    EXPECT_EQ(m_driver.m_printerName, name);
    // The field has 64 bytes, room for 32 two-byte characters: 31 of the name and the terminator,
    // which fills bytes 126 and 127 right before the request. The driver still gets all 40
    // characters as an argument.
    EXPECT_EQ(DriverBlock::PrinterNameField(reinterpret_cast<const unsigned char *>(m_driver.m_block.constData())),
              QString(31, QChar('N')));
    EXPECT_EQ(m_driver.m_block.mid(126, 2), QByteArray(2, '\0'));
    EXPECT_EQ(m_driver.m_block.mid(128, 8), m_command);
}

TEST_F(DriverChannel, BusyChannelFailsAfterItsWaitAndSendsNothing)
{
    // Another process of the session holds the channel for the whole test.
    QString base;
    ASSERT_TRUE(WorkFolder::PrivateBase(base));
    QString lockName = DriverBlock::ObjectNameOfThisSession();
    // The lock file is named after the block without its slash. This path must equal the one
    // DriverExchange locks, or the test would hold an unrelated file.
    lockName.remove(QLatin1Char('/'));
    TFileLock other;
    ASSERT_TRUE(other.Acquire(base + "/" + lockName + ".lock", 0));

    SetDriverChannelLockWait(200);
    int length = 64;
    QByteArray reply;
    EXPECT_FALSE(DriverExchange("P", m_command, length, reply));
    EXPECT_EQ(DriverLastError(), PrinterData::Busy);
    EXPECT_EQ(m_driver.m_calls, 0);

    // Free again: the next exchange goes through.
    other.Release();
    length = 0;
    EXPECT_TRUE(DriverExchange("P", m_command, length, reply));
    EXPECT_EQ(m_driver.m_calls, 1);
    // The wait outlives this test, so it is set back for later ones. Only EXPECT checks follow the
    // change, and they do not leave the body early.
    SetDriverChannelLockWait(10000);
}

TEST(DriverBlockName, SessionNamesAreRecognised)
{
    EXPECT_EQ(DriverBlock::ObjectName(4711), QString("/Session_4711_ZIDIR_APP1"));
    EXPECT_TRUE(DriverBlock::IsChannelName("/Session_4711_ZIDIR_APP1"));
    EXPECT_FALSE(DriverBlock::IsChannelName("TimeData"));
    // The middle part must be a number, and nothing may follow the fixed ending.
    EXPECT_FALSE(DriverBlock::IsChannelName("/Session_x_ZIDIR_APP1"));
    EXPECT_FALSE(DriverBlock::IsChannelName("/Session_1_ZIDIR_APP1/../x"));
}

TEST(RawJob, PrintTestJobIsTrueWhenTheSpoolerAcceptsIt)
{
    TFakeSpooler spooler;
    spooler.AddPrinter("P", "vusb://x");
    EXPECT_TRUE(PrintRawJob("P", "nozzle"));
    EXPECT_EQ(spooler.m_jobs, QStringList({"P|Print test|6e6f7a7a6c65"}));
    spooler.m_acceptJobs = false;
    EXPECT_FALSE(PrintRawJob("P", "nozzle"));
    EXPECT_FALSE(PrintRawJob("missing", "nozzle"));
    // The fake records a job before it refuses it, which makes two; the job for the missing
    // printer never got that far.
    EXPECT_EQ(spooler.m_jobs.size(), 2);
}

} // namespace
