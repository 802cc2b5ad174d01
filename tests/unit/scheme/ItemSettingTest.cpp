// SPDX-License-Identifier: Apache-2.0
// The item dialog's write and read-back through the driver data channel
// (scheme/ItemSetting), with a scripted driver behind the spooler's
// printer-data call: only a read-back that carries the item's own record
// confirms a setting.

#include "scheme/ItemSetting.h"

#include "comm/DriverBlock.h"
#include "platform/PrinterDriver.h"
#include "platform/SharedMemory.h"
#include "tests/support/FakeClock.h"
#include "tests/unit/comm/FakeSpooler.h"
#include "tests/support/TestBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Keeps every request; answers reads (capacity above 0) with `ReadReply`.
class TScriptedDriver : public IPrinterDriver
{
public:
    // Registers itself as the process-wide driver and takes itself out again when destroyed, so
    // only one instance should exist at a time.
    TScriptedDriver() { PrinterDriver::Set(this); }
    ~TScriptedDriver() override { PrinterDriver::Set(nullptr); }

    // Plays the driver's side of the channel: valueName is the name of a shared memory block that
    // holds the request, and the reply is written back over the same data area. Without such a
    // block the call fails and nothing is recorded.
    uint32_t GetPrinterData(const QString &, const QString &, const QString &valueName, int,
                            QByteArray &data) override
    {
        // Fixed filler; the real answer travels in the shared block.
        data = QByteArray(4, '\1');
        TSharedMemoryBlock block;
        if (!block.Open(valueName, DriverBlock::kSize))
            return PrinterData::GenFailure;
        unsigned char *bytes = block.Data();
        const uint32_t length = DriverBlock::ReadU32(bytes, DriverBlock::kOffsetRequestLength);
        // This field has two uses: the caller puts its reply capacity there, and the driver
        // overwrites it with the reply length. It must be read before the WriteU32 below.
        const uint32_t capacity = DriverBlock::ReadU32(bytes, DriverBlock::kOffsetReply);
        Requests.append(QByteArray(reinterpret_cast<const char *>(bytes + DriverBlock::kOffsetData),
                                   int(length)));
        const QByteArray reply = capacity > 0 ? ReadReply : QByteArray();
        std::memcpy(bytes + DriverBlock::kOffsetData, reply.constData(), size_t(reply.size()));
        DriverBlock::WriteU32(bytes, DriverBlock::kOffsetReply, uint32_t(reply.size()));
        // The request is already recorded at this point, so a test can count a write that was made
        // to fail. Reads still succeed.
        return FailWrites && capacity == 0 ? PrinterData::GenFailure : PrinterData::Success;
    }
    // Refuses everything, so a setting sent by this call instead of the shared block would not
    // pass as sent.
    uint32_t SetPrinterData(const QString &, const QString &, const QString &,
                            const QByteArray &) override
    {
        return PrinterData::NotSupported;
    }

    QByteArray ReadReply;
    QList<QByteArray> Requests;
    bool FailWrites = false;
};

// Begins both the single-item read request and the reply to it.
const QByteArray kPrefix = Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x03});
const QByteArray kTail = Bytes({0x1B, 0x1D, 0x1F});

class ItemSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With the fake clock the wait before the read takes no real time and can be summed with
        // TotalSlept.
        Clock::SetClock(&m_Clock);
        m_Spooler.AddPrinter(QStringLiteral("Office"), QStringLiteral("vusb://Quillory/RV-218"));
        m_Settings.EnterInstruction = QStringLiteral("1B 1D 1E 05 01 1B 1D 1F");
        m_Settings.SaveInstruction = QStringLiteral("1B 1D 1E 05 02 1B 1D 1F");
        m_Settings.InstructionGetValueClass = QStringLiteral("1B 1D 1E 05 03");
        m_Settings.InstructionTail = QStringLiteral("1B 1D 1F");
        m_Settings.ReturnPrefix = kPrefix;
        m_Settings.SleepBeforeRead = 30;
        m_Item.Name = QStringLiteral("PrintSpeed");
        m_Item.GetInstruction = QStringLiteral("54");
        // The outer blanks are there on purpose: the frame check in the first test shows that they
        // do not disturb the bytes sent.
        m_Item.SetInstruction = QStringLiteral(" 1B 1D 1E 03 54 ");
        m_Item.nParameterByte = 1;
    }
    // The clock is a member of the fixture and is about to be destroyed, so the global pointer to
    // it must go first.
    void TearDown() override { Clock::SetClock(nullptr); }

    ItemSetting::TSetResult Set(int32_t value)
    {
        return ItemSetting::SetValue(m_Settings, QStringLiteral("Office"), m_Item, value);
    }

    TFakeClock m_Clock;
    TFakeSpooler m_Spooler;
    TScriptedDriver m_Driver;
    TTagSections m_Settings;
    TSettingItem m_Item;
};

} // namespace

TEST_F(ItemSettingTest, ReadBackOfTheItemsRecordConfirms)
{
    // After the prefix come the record count 1, the item's byte 54, the value length 1 and the
    // value 2.
    m_Driver.ReadReply = kPrefix + Bytes({0x01, 0x54, 0x01, 0x02}) + kTail;
    const ItemSetting::TSetResult result = Set(2);
    EXPECT_EQ(result.Outcome, ItemSetting::TSet::Confirmed);
    EXPECT_EQ(result.ReadBack, 2);
    // One write of enter, set and save (the set bytes trimmed), then the
    // single-item read, SleepBeforeRead apart.
    ASSERT_EQ(m_Driver.Requests.size(), 2);
    // The set frame is the instruction, the value 02 and the tail, 9 bytes in all. Between the 8
    // bytes of enter and the 8 of save it makes one request of 25 bytes.
    EXPECT_EQ(m_Driver.Requests.at(0),
              Bytes({0x1B, 0x1D, 0x1E, 0x05, 0x01, 0x1B, 0x1D, 0x1F, 0x1B, 0x1D, 0x1E, 0x03, 0x54,
                     0x02, 0x1B, 0x1D, 0x1F, 0x1B, 0x1D, 0x1E, 0x05, 0x02, 0x1B, 0x1D, 0x1F}));
    EXPECT_EQ(m_Driver.Requests.at(1), kPrefix + Bytes({0x01, 0x54}) + kTail);
    EXPECT_EQ(m_Clock.TotalSlept(), 30u);
}

TEST_F(ItemSettingTest, ReadBackOutcomes)
{
    struct Case
    {
        const char *what;
        QByteArray reply;
        bool affirmReadDisable;
        ItemSetting::TSet outcome;
    };
    // AffirmReadDisable softens only a missing record, from ReadBackFailed to Unconfirmed; a
    // record with another value stays Differs. The junk row carries the right record, but the
    // prefix must stand at the very start of the reply.
    const Case cases[] = {
        {"another value", kPrefix + Bytes({0x01, 0x54, 0x01, 0x01}) + kTail, false,
         ItemSetting::TSet::Differs},
        {"no record", kPrefix + Bytes({0x00}) + kTail, false, ItemSetting::TSet::ReadBackFailed},
        {"another item's record", kPrefix + Bytes({0x01, 0x55, 0x01, 0x02}) + kTail, false,
         ItemSetting::TSet::ReadBackFailed},
        {"junk before the reply", Bytes({0x00}) + kPrefix + Bytes({0x01, 0x54, 0x01, 0x02}), false,
         ItemSetting::TSet::ReadBackFailed},
        {"value length beyond 3", kPrefix + Bytes({0x01, 0x54, 0x04, 0, 0, 0, 2}) + kTail, false,
         ItemSetting::TSet::ReadBackFailed},
        {"empty reply", QByteArray(), false, ItemSetting::TSet::ReadBackFailed},
        {"no record, AffirmReadDisable", kPrefix + Bytes({0x00}) + kTail, true,
         ItemSetting::TSet::Unconfirmed},
        {"another value, AffirmReadDisable", kPrefix + Bytes({0x01, 0x54, 0x01, 0x01}) + kTail, true,
         ItemSetting::TSet::Differs},
    };
    for (const Case &c : cases) {
        // The fixture is shared by all rows, so flag and reply are both set again each time.
        m_Settings.AffirmReadDisable = c.affirmReadDisable;
        m_Driver.ReadReply = c.reply;
        EXPECT_EQ(Set(2).Outcome, c.outcome) << c.what;
    }
}

TEST_F(ItemSettingTest, NothingIsReadBackWhenTheWriteFails)
{
    m_Driver.FailWrites = true;
    EXPECT_EQ(Set(2).Outcome, ItemSetting::TSet::SendFailed);
    // The one request is the failed write; a read would have made it two.
    EXPECT_EQ(m_Driver.Requests.size(), 1);
}

TEST_F(ItemSettingTest, FramesThatCannotBeBuiltAreNotSent)
{
    // "5G" is not a hexadecimal byte.
    m_Item.SetInstruction = QStringLiteral("1B 1D 1E 03 5G");
    EXPECT_EQ(Set(2).Outcome, ItemSetting::TSet::FrameInvalid);
    // Longer than the 64-byte request of the channel.
    m_Item.SetInstruction = QStringLiteral("1B 1D 1E 03") + QStringLiteral(" 00").repeated(50);
    // The instruction is 4 + 50 = 54 bytes. With value and tail the set frame is 58 and would fit
    // alone, but enter and save bring the request to 74, so the limit applies to the whole.
    EXPECT_EQ(Set(2).Outcome, ItemSetting::TSet::FrameInvalid);
    EXPECT_TRUE(m_Driver.Requests.isEmpty());
}

TEST_F(ItemSettingTest, ReadValueNeedsTheItemsRecord)
{
    int32_t value = 1234;
    // A two-byte value comes low byte first, with the top bit of the high byte as the sign: 05 80
    // is 5 with the sign set, so -5. Read as two's complement it would be -32763.
    m_Driver.ReadReply = kPrefix + Bytes({0x01, 0x54, 0x02, 0x05, 0x80}) + kTail;
    m_Item.nParameterByte = 2;
    EXPECT_EQ(ItemSetting::ReadValue(m_Settings, "Office", m_Item, value), ItemSetting::TRead::Value);
    EXPECT_EQ(value, -5);
    m_Driver.ReadReply = kPrefix + Bytes({0x00}) + kTail;
    EXPECT_EQ(ItemSetting::ReadValue(m_Settings, "Office", m_Item, value),
              ItemSetting::TRead::NotReported);
    // SetUp adds only the printer "Office", so no channel opens for this name.
    EXPECT_EQ(ItemSetting::ReadValue(m_Settings, "Elsewhere", m_Item, value),
              ItemSetting::TRead::ChannelFailed);
    // Neither failed read touched the caller's variable.
    EXPECT_EQ(value, -5);
}
