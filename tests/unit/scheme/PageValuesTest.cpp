// SPDX-License-Identifier: Apache-2.0
// Storing page answers in the model and the single-item read through the
// driver data channel.

#include "scheme/PageValues.h"
#include "scheme/SchemeOptions2.h"

#include "base/AppState.h"
#include "comm/DriverBlock.h"
#include "platform/IniFile.h"
#include "platform/PrinterDriver.h"
#include "platform/SharedMemory.h"
#include "platform/Spooler.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks how TSchemeOptions2 takes in printer replies, by two routes. The page tests hand a reply
// straight to SetAllCurrentValues_ForPage and read the stored values back with Values. The
// single-item tests call GetItemValueFromPrinter, which finds the printer through a fake spooler
// and exchanges request and reply with a fake driver in a shared memory block. Those tests also
// depend on the globals for printer, page and item index, which the fixture resets before and
// after each test.
const QByteArray kPrefix = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03});
const QByteArray kTail = Bytes({0x1B, 0x1D, 0x1F});

// A base page of three items with ids 20, 21, 22 (defaults 7, 8, 9) and
// one item whose GetInstruction is two bytes.
const char kMenu[] = "[GlobalSettings]\r\n"
                     "[BaseSection]\r\nItemCount=4\r\n"
                     "[BaseItem01]\r\nGetInstruction=20\r\nDefault=7\r\n"
                     "[BaseItem02]\r\nGetInstruction=21\r\nDefault=8\r\n"
                     "[BaseItem03]\r\nGetInstruction=22\r\nParameterCount=2\r\nDefault=9\r\n"
                     "[BaseItem04]\r\nGetInstruction=20 21\r\nDefault=10\r\n";

// Returns the current values in item order. Until an answer is stored these are the defaults,
// which lets a test tell "unchanged" (7, 8, 9, 10) from "marked as not read".
QVector<int32_t> Values(const TSchemeOptions2 &scheme, uint8_t page)
{
    QVector<int32_t> values;
    for (int32_t i = 0; i < scheme.GetItemLength(page); ++i) {
        TSettingItem item;
        scheme.GetItem(page, i, item);
        values.append(item.ValueCurrent);
    }
    return values;
}

// Gives each test a freshly loaded scheme, so values stored by one test cannot reach the next.
class SchemeWithBasePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The menu is parsed from memory and needs no file. The ini object ends with SetUp, while
        // the tests go on using m_Scheme.
        const TIniFile ini = TIniFile::FromBytes(QByteArray(kMenu));
        m_Scheme.LoadDriverSettings(&ini);
        m_Scheme.LoadSettings(&ini);
    }
    TSchemeOptions2 m_Scheme;
};

} // namespace

TEST_F(SchemeWithBasePage, AnswerMatchedByIdAndMissingItemsMarked)
{
    // Out of order, and with a second answer for id 20 that does not count.
    const QByteArray reply =
        kPrefix + Bytes({3, 0x22, 1, 0x07, 0x20, 1, 0x05, 0x20, 1, 0x06}) + kTail;
    // The reply is stored under the export code of the base page but read back under Base, as both
    // reach the same list. Item 21 has no record, and the fourth item's two-byte id can match
    // none, so both get kNotReadMarker.
    m_Scheme.SetAllCurrentValues_ForPage(reply, 4095, PageCode::BaseExport, int(reply.size()));
    EXPECT_EQ(Values(m_Scheme, PageCode::Base),
              (QVector<int32_t>{5, kNotReadMarker, 7, kNotReadMarker}));
}

TEST_F(SchemeWithBasePage, ShortReplyChangesNothing)
{
    // Six bytes end at the count and cannot hold a record. Such a reply is ignored as a whole: the
    // items keep their defaults and are not marked as unread.
    const QByteArray reply = kPrefix + Bytes({0});
    m_Scheme.SetAllCurrentValues_ForPage(reply, 4095, PageCode::Base, int(reply.size()));
    EXPECT_EQ(Values(m_Scheme, PageCode::Base), (QVector<int32_t>{7, 8, 9, 10}));
}

TEST_F(SchemeWithBasePage, LengthBeyondTheBufferIsNotRead)
{
    // The claimed length runs past the highest index: only the first record
    // lies inside the buffer.
    const QByteArray reply = kPrefix + Bytes({2, 0x20, 1, 0x05, 0x21, 1, 0x06}) + kTail;
    // The second argument is the highest index, so 9 means ten bytes, 0 to 9. Record 20 fills 6 to
    // 8, while record 21 has only its id inside. The reply still counts as an answer, so the items
    // without a value are marked.
    m_Scheme.SetAllCurrentValues_ForPage(reply, 9, PageCode::Base, 4096);
    EXPECT_EQ(Values(m_Scheme, PageCode::Base),
              (QVector<int32_t>{5, kNotReadMarker, kNotReadMarker, kNotReadMarker}));
}

TEST_F(SchemeWithBasePage, PageWithoutListChangesNothing)
{
    const QByteArray reply = kPrefix + Bytes({1, 0x20, 1, 0x05}) + kTail;
    // No list is loaded for page 2, and the values must not end up on the base page instead.
    m_Scheme.SetAllCurrentValues_ForPage(reply, 4095, 2, int(reply.size()));
    EXPECT_EQ(Values(m_Scheme, PageCode::Base), (QVector<int32_t>{7, 8, 9, 10}));
}

namespace {

// The spooler knows one printer; the printer-data calls reach the driver
// registered by the test.
class TOnePrinterSpooler : public ISpooler
{
public:
    // The object registers itself for the whole process and takes itself out again on destruction,
    // so no pointer to a dead fixture member stays behind.
    TOnePrinterSpooler() { SetSpooler(this); }
    ~TOnePrinterSpooler() override { SetSpooler(nullptr); }
    bool PrinterExists(const QString &name) override { return name == QLatin1String("Office"); }
    bool GetPrinterInfo(const QString &name, TPrinterInfo &info) override
    {
        // The port is filled in for an unknown name too; only the return value tells whether the
        // printer exists.
        info.PortName = QStringLiteral("vusb://Quillory/RV-218");
        return PrinterExists(name);
    }
    int ActiveJobCount(const QString &, int) override { return 0; }
    // A read that tried to go through a raw print job would fail here, so a passing test has used
    // the printer-data calls.
    bool SendRawJob(const QString &, const QString &, const QByteArray &) override { return false; }
    QString DriverDirectory() override { return QString(); }
};

// Answers every request with a fixed reply and keeps the request.
class TFixedReplyDriver : public IPrinterDriver
{
public:
    // Registered and removed with the object's lifetime, like the spooler above.
    TFixedReplyDriver() { PrinterDriver::Set(this); }
    ~TFixedReplyDriver() override { PrinterDriver::Set(nullptr); }

    // Plays the driver's side of the channel. The value name is the name of a shared memory block;
    // the request is taken from that block and the reply is written back into it, while the data
    // argument gets just four filler bytes.
    uint32_t GetPrinterData(const QString &, const QString &, const QString &valueName, int,
                            QByteArray &data) override
    {
        data = QByteArray(4, '\1');
        if (Fail)
            return PrinterData::GenFailure;
        TSharedMemoryBlock block;
        if (!block.Open(valueName, DriverBlock::kSize))
            return PrinterData::GenFailure;
        unsigned char *bytes = block.Data();
        const uint32_t length = DriverBlock::ReadU32(bytes, DriverBlock::kOffsetRequestLength);
        // The request has to be copied out first, because the reply is written over the same data
        // area.
        Request = QByteArray(reinterpret_cast<const char *>(bytes + DriverBlock::kOffsetData),
                             int(length));
        std::memcpy(bytes + DriverBlock::kOffsetData, Reply.constData(), size_t(Reply.size()));
        // The reply length has its own field in the block; the caller cannot learn it from the
        // four bytes in data.
        DriverBlock::WriteU32(bytes, DriverBlock::kOffsetReply, uint32_t(Reply.size()));
        return PrinterData::Success;
    }
    uint32_t SetPrinterData(const QString &, const QString &, const QString &,
                            const QByteArray &) override
    {
        return PrinterData::NotSupported;
    }

    // Set by the test before the read. Request holds the bytes of the last call that opened the
    // block, and Fail makes the call return an error before the block is touched.
    QByteArray Reply;
    QByteArray Request;
    bool Fail = false;
};

class SingleItemRead : public SchemeWithBasePage
{
protected:
    void SetUp() override
    {
        // This override hides the base version, so it must be called here or m_Scheme would have
        // no items.
        SchemeWithBasePage::SetUp();
        // The reset comes before the assignments, as it would otherwise wipe the printer and page
        // chosen below. Tests that do not set g_iItemIndex run with the value it leaves.
        ResetAppState();
        g_strPrinterName = QStringLiteral("Office");
        g_byPage = PageCode::BaseSingle;
    }
    void TearDown() override { ResetAppState(); }

    // Both fakes register in their constructors, so they are in place before SetUp and remain
    // until after TearDown.
    TOnePrinterSpooler m_Spooler;
    TFixedReplyDriver m_Driver;
};

} // namespace

TEST_F(SingleItemRead, DecodesTheValueAtFixedOffsets)
{
    g_iItemIndex = 0;
    // The id is at index 6, the value length at 7 and the value at 8. 0xC5 is 197, above 191, so
    // it decodes to 197 - 256 = -59. No tail is needed for a read.
    m_Driver.Reply = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x01, 0xC5});
    int32_t value = 1234;
    ASSERT_TRUE(m_Scheme.GetItemValueFromPrinter(value));
    EXPECT_EQ(value, -59);
    // The get-one-item frame of the current item.
    EXPECT_EQ(m_Driver.Request, Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x1B, 0x1D, 0x1F}));
}

TEST_F(SingleItemRead, TwoByteValueOfTheCurrentItem)
{
    // Item 2 has id 22 and ParameterCount=2, so 05 80 is read as magnitude 5 with a minus sign. As
    // a one-byte item it would give 128.
    g_iItemIndex = 2;
    m_Driver.Reply = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x22, 0x02, 0x05, 0x80});
    int32_t value = 0;
    ASSERT_TRUE(m_Scheme.GetItemValueFromPrinter(value));
    EXPECT_EQ(value, -5);
}

TEST_F(SingleItemRead, UnknownValueLengthLeavesTheValue)
{
    // A record of a value length no item has is not an answer: a failed read.
    m_Driver.Reply = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x04, 1, 2, 3, 4});
    int32_t value = 1234;
    EXPECT_FALSE(m_Scheme.GetItemValueFromPrinter(value));
    EXPECT_EQ(value, 1234);
}

TEST_F(SingleItemRead, ChannelFailureLeavesTheValue)
{
    m_Driver.Fail = true;
    int32_t value = 1234;
    EXPECT_FALSE(m_Scheme.GetItemValueFromPrinter(value));
    EXPECT_EQ(value, 1234);
}

TEST_F(SingleItemRead, UnknownPrinterFails)
{
    // The fake spooler knows only "Office", so the read must fail and leave the caller's value
    // alone.
    g_strPrinterName = QStringLiteral("Elsewhere");
    int32_t value = 1234;
    EXPECT_FALSE(m_Scheme.GetItemValueFromPrinter(value));
    EXPECT_EQ(value, 1234);
}

TEST_F(SingleItemRead, OnlyARecordOfTheItemCarriesAValue)
{
    // Separates three outcomes: a value was read, the printer answered without a record (returns
    // true, valueRead false), and the reply does not answer the request (returns false). The rows
    // without a value must leave 1234 in place.
    const struct {
        const char *what;
        int item;
        QByteArray reply;
        bool valueRead;
        int32_t value;
        bool answered = true;   // false: not an answer to the get, a failed read
    } cases[] = {
        {"record of the item", 0, Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x01, 0x05}), true, 5},
        {"no record (count 0)", 0, Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x00, 0x1B, 0x1D, 0x1F}), false, 1234},
        {"record of another item", 0, Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x21, 0x01, 0x05}), false, 1234,
         false},
        {"value cut off", 0, Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x02, 0x05}), false, 1234, false},
        {"two-byte get instruction: id not checked", 3,
         Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03, 0x01, 0x20, 0x01, 0x06}), true, 6},
    };
    for (const auto &c : cases) {
        g_iItemIndex = c.item;
        m_Driver.Reply = c.reply;
        int32_t value = 1234;
        // Starts as the opposite of the expected result, so a call that never sets the flag fails
        // the check.
        bool valueRead = !c.valueRead;
        EXPECT_EQ(m_Scheme.GetItemValueFromPrinter(value, valueRead), c.answered) << c.what;
        EXPECT_EQ(valueRead, c.valueRead) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
    m_Driver.Fail = true;
    // Starts as true because a failed channel has to clear the flag, not just return false.
    bool valueRead = true;
    int32_t value = 0;
    EXPECT_FALSE(m_Scheme.GetItemValueFromPrinter(value, valueRead));
    EXPECT_FALSE(valueRead);
}
