// SPDX-License-Identifier: Apache-2.0
// Command bytes and reply decoding of the function dialogs, per model
// group, without a printer.

#include "functions/Alignment.h"
#include "functions/Counters.h"
#include "functions/DryTime.h"
#include "functions/Locks.h"
#include "functions/NormalSet.h"
#include "functions/PrinterClock.h"
#include "functions/Vertical.h"

#include <gtest/gtest.h>

#include <QDateTime>

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Upper-case pairs with single blanks, the form in which the expected command strings are written.
// A mismatch then shows readable bytes in the failure message.
QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A reply of `size` bytes with `values` placed from byte `at` on.
QByteArray Reply(int size, int at, std::initializer_list<uint8_t> values)
{
    // The untouched bytes stay zero, and the caller keeps `at` plus the number of values within
    // `size`. Reply(10, 5, {0x96, 0x00}) sets bytes 5 and 6 of ten.
    QByteArray reply(size, '\0');
    int i = at;
    for (uint8_t v : values)
        reply[i++] = char(v);
    return reply;
}

// The rule values run upwards without gaps, so a list position is an index into them: with the
// default range position 7 is -10 + 7 = -3 and position 20 is 10.
TSettingItem AlignmentItem(int firstValue = -10, int lastValue = 10)
{
    TSettingItem item;
    item.Name = QStringLiteral("Ink_Adjust");
    item.Icon = QStringLiteral("Ink_Adjust");
    // The blanks at both ends are deliberate input: SetCommand has to accept them, while a doubled
    // blank inside the text is refused further down.
    item.SetInstruction = QStringLiteral(" 1B 1D 1E 11 02 ");
    QVector<int32_t> values;
    for (int v = firstValue; v <= lastValue; ++v)
        values.append(v);
    item.RuleValues = TTagItemRuleValues::Enumerated(values, {});
    return item;
}

// ---- dry time ---------------------------------------------------------

TEST(DryTimeCodec, SetCommandPerModel)
{
    // K1A1 and K3E1 send the position times 50, low byte first: 3 gives 150 (96 00) and 4 gives
    // 200 (C8 00). K1B2 sends the position itself in the second byte, so 3 becomes 00 03.
    struct Case { const char *model; int position; const char *bytes; };
    const Case cases[] = {
        {"K1A1", 3, "1B 1D 1E 11 1D 96 00 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F"},
        {"K1B2", 3, "1B 1D 1E 11 1D 00 03 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F"},
        {"K3E1", 4, "1B 1D 1E 11 1D C8 00 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F"},
        {"", 0, "1B 1D 1E 11 1D 00 00 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F"},
    };
    for (const Case &c : cases) {
        QByteArray command;
        ASSERT_TRUE(DryTime::SetCommand(c.model, c.position, command)) << c.model;
        EXPECT_EQ(Hex(command), c.bytes) << c.model;
        // Ten bytes for the setting and nine for the command that follows it. The length is the
        // same for both value layouts.
        EXPECT_EQ(command.size(), 19);
    }
    QByteArray command;
    // One step beyond each end: K1A1 takes 3 above but not 5, and no model case here goes below 0.
    EXPECT_FALSE(DryTime::SetCommand("K1A1", 5, command));
    EXPECT_FALSE(DryTime::SetCommand("K1B2", -1, command));
}

TEST(DryTimeCodec, DecodePerModel)
{
    // The decoder mirrors the two layouts of the set command. K1B2 reads byte 6 as the position;
    // the other models here divide by 50, so 0xC8 (200) is 4 and everything from 150 to 199 is 3.
    struct Case { const char *model; uint8_t byte5; uint8_t byte6; int position; };
    const Case cases[] = {
        {"K1B2", 0x00, 0x03, 3},
        {"K1A1", 0x96, 0x00, 3},
        {"K1A1", 0xC7, 0x00, 3},   // 199 div 50 truncates
        {"K2C1", 0xC8, 0x00, 4},
    };
    for (const Case &c : cases) {
        int position = -1;
        ASSERT_TRUE(DryTime::DecodeReply(c.model, Reply(10, 5, {c.byte5, c.byte6}), position));
        EXPECT_EQ(position, c.position) << c.model << ' ' << int(c.byte5);
    }
    int position = 7;
    // Six bytes end at index 5, one short of byte 6. The 7 put into position beforehand must
    // survive, which shows that a failed decode leaves the output alone.
    EXPECT_FALSE(DryTime::DecodeReply("K1A1", QByteArray(6, '\0'), position));
    EXPECT_EQ(position, 7);
    EXPECT_EQ(Hex(DryTime::QueryCommand()), "1B 1D 1E 12 09 1B 1D 1F");
}

// ---- alignment ----------------------------------------------------------

TEST(AlignmentCodec, QueryAndPatternBytesPerGroup)
{
    // q is the mode byte of the query and m that of the test pattern. They are listed apart
    // because they can differ for one mode: K2D1 mode 1 asks with 3 but prints with 0. Straight
    // models send mode - 1; reversed ones send 4 - mode for modes 1 to 3, so K2C1 mode 1 gives 3.
    // In mode 7 the query byte is 6 while the pattern byte is 5.
    struct Case { const char *model; int mode; uint8_t q; uint8_t m; };
    const Case cases[] = {
        {"K1A1", 1, 0, 0}, {"K1A1", 2, 1, 1}, {"K1B2", 7, 6, 5},     // group A
        {"K2D1", 2, 2, 1}, {"K2D1", 1, 3, 0},                      // A' only for the pattern
        {"K2C1", 1, 3, 3}, {"K3E1", 3, 1, 1}, {"K5G1", 6, 5, 5},   // other models
        {"XXXX", 7, 6, 5},
    };
    for (const Case &c : cases) {
        const QByteArray query = Alignment::QueryCommand(c.model, c.mode);
        EXPECT_EQ(Hex(query), Hex(QByteArray::fromHex("1B1D1E120201") + char(c.q) + QByteArray::fromHex("1B1D1F")))
            << c.model << " mode " << c.mode;
        const QByteArray pattern = Alignment::PatternCommand(c.model, c.mode);
        EXPECT_EQ(Hex(pattern), Hex(QByteArray::fromHex("1B1D1E101001") + char(c.m) + QByteArray::fromHex("1B1D1F")))
            << c.model << " mode " << c.mode;
    }
    // The result command carries the mode less one, here 4 as 03, with 02 where the pattern
    // command has 01.
    EXPECT_EQ(Hex(Alignment::ResultCommand(4)), "1B 1D 1E 10 10 02 03 1B 1D 1F");
}

TEST(AlignmentCodec, DecodeThresholdAndDoubling)
{
    // Byte 7 is one byte with a sign threshold of its own, not plain two's complement: 0xBF stays
    // 191, while 0xC0 becomes 192 - 256 = -64. Models that double on the wire are halved
    // afterwards, toward zero, so 0xFB is -5 and then -2. The position is the value plus 10,
    // except for K1B2, where it is the value itself.
    struct Case { const char *model; uint8_t byte7; int value; int position; };
    const Case cases[] = {
        {"K1A1", 0xBF, 191, 201}, {"K1A1", 0xC0, -64, -54}, {"K1A1", 0xFD, -3, 7},
        {"K2C1", 0xFA, -3, 7},    // -6 halved
        {"K3E1", 0xFB, -2, 8},    // -5 halved toward zero
        {"K1B2", 0x05, 5, 5},
    };
    for (const Case &c : cases) {
        int value = 0;
        ASSERT_TRUE(Alignment::DecodeReply(c.model, Reply(11, 7, {c.byte7}), value));
        EXPECT_EQ(value, c.value) << c.model << ' ' << int(c.byte7);
        EXPECT_EQ(Alignment::PositionOfValue(c.model, value), c.position);
    }
    int value = 0;
    // Seven bytes end at index 6, just before the value byte.
    EXPECT_FALSE(Alignment::DecodeReply("K1A1", QByteArray(7, '\0'), value));
}

TEST(AlignmentCodec, SetCommandPerGroup)
{
    const QString tail = QStringLiteral("1B 1D 1F");
    // The setting is sent between two other commands, 10 00 00 before it and 10 00 01 after it.
    // Only the mode and value bytes vary by model, so the table below holds just those two.
    const QString open = QStringLiteral("1B 1D 1E 10 00 00 1B 1D 1F 1B 1D 1E 11 02 ");
    const QString close = QStringLiteral(" 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F");
    struct Case { const char *model; int mode; int position; const char *modeAndValue; };
    const Case cases[] = {
        {"K1A1", 2, 7, "01 FD"},    // -3
        {"K1B1", 1, 20, "00 0A"},
        {"K1B2", 7, 16, "06 10"},   // positions are the values
        {"K2C1", 2, 7, "02 FA"},    // doubled
        {"K3E1", 1, 0, "03 EC"},    // -10 doubled
        {"K2D1", 2, 10, "02 00"},
        {"K5G1", 3, 12, "01 02"},
    };
    // K2C1 with mode 2 and position 7 shows both conversions: the mode byte is 4 - 2 = 02, and the
    // value -3 is doubled to -6, which is FA. K1A1 with the same input sends 01 FD. K5G1 reverses
    // the mode but does not double, so mode 3 and position 12 give 01 02.
    for (const Case &c : cases) {
        QByteArray command;
        ASSERT_TRUE(Alignment::SetCommand(c.model, c.mode, AlignmentItem(), tail, c.position, command))
            << c.model;
        EXPECT_EQ(Hex(command), open + c.modeAndValue + close) << c.model;
    }
}

// Each refusal must come back as false rather than as a command with a missing or wrapped byte. In
// the doubling case position 0 of -100..100 is -100, and -200 does not fit a signed byte.
TEST(AlignmentCodec, SetRefusesWhatWouldBeMalformed)
{
    QByteArray command;
    const QString tail = QStringLiteral("1B 1D 1F");
    // Print modes 4-7 have no mode text outside K1B2.
    EXPECT_FALSE(Alignment::SetCommand("K1A1", 4, AlignmentItem(), tail, 10, command));
    EXPECT_FALSE(Alignment::SetCommand("K2C1", 7, AlignmentItem(), tail, 10, command));
    // Has to stand before the first successful call, which fills the same buffer; here it shows
    // that the refusals so far wrote nothing.
    EXPECT_TRUE(command.isEmpty());
    // Positions past the rule's values cannot be sent.
    EXPECT_FALSE(Alignment::SetCommand("K1A1", 2, AlignmentItem(-5, 5), tail, 11, command));
    // The range -5..5 has eleven values, so position 10 is the last valid one and 11 is already
    // past the end.
    EXPECT_TRUE(Alignment::SetCommand("K1A1", 2, AlignmentItem(-5, 5), tail, 10, command));
    // A doubled value that does not fit one byte, a text with a doubled blank.
    EXPECT_FALSE(Alignment::SetCommand("K2C1", 2, AlignmentItem(-100, 100), tail, 0, command));
    TSettingItem sloppy = AlignmentItem();
    sloppy.SetInstruction = QStringLiteral("1B 1D  1E 11 02");
    EXPECT_FALSE(Alignment::SetCommand("K1A1", 2, sloppy, tail, 10, command));
}

TEST(AlignmentCodec, ResolutionListModes)
{
    // List entries count from 0 and print modes from 1, so entries 0 and 5 give modes 1 and 6.
    // With 4 as the second argument entry 6 gives 4, not 7.
    EXPECT_EQ(Alignment::PrintModeOfListEntry(0, 2), 1);
    EXPECT_EQ(Alignment::PrintModeOfListEntry(5, 2), 6);
    EXPECT_EQ(Alignment::PrintModeOfListEntry(6, 4), 4);   // vertical fine keeps the mode
}

// ---- counters ---------------------------------------------------------

TEST(CountersCodec, QueriesAndDecoding)
{
    // The byte after 12 07 selects the counter. Ink levels have a ten-byte reply and page counts a
    // longer one of fourteen, as their value takes four bytes.
    struct Case { Counters::TKind kind; const char *query; int replyLength; };
    const Case cases[] = {
        {Counters::TKind::BlackBoxPages, "1B 1D 1E 12 07 02 1B 1D 1F", 14},
        {Counters::TKind::BlackInk, "1B 1D 1E 12 07 07 1B 1D 1F", 10},
        {Counters::TKind::TotalPages, "1B 1D 1E 12 07 05 1B 1D 1F", 14},
        {Counters::TKind::RedInk, "1B 1D 1E 12 07 0A 1B 1D 1F", 10},
        {Counters::TKind::RedBoxPages, "1B 1D 1E 12 07 10 1B 1D 1F", 14},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Hex(Counters::QueryCommand(c.kind)), c.query);
        EXPECT_EQ(Counters::ReplyLength(c.kind), c.replyLength);
    }
    uint32_t value = 0;
    // Page counts are four bytes from byte 6, low byte first: 10 27 00 00 is 0x2710, or 10000. The
    // reply has 13 bytes, one fewer than ReplyLength gives, and still decodes because the value
    // ends at byte 9.
    ASSERT_TRUE(Counters::DecodeReply(Counters::TKind::TotalPages, Reply(13, 6, {0x10, 0x27, 0, 0}), value));
    EXPECT_EQ(value, 10000u);
    ASSERT_TRUE(Counters::DecodeReply(Counters::TKind::BlackInk, Reply(10, 6, {80}), value));
    EXPECT_EQ(value, 80u);
    // Nine bytes end at index 8, so the last byte of the count is missing.
    EXPECT_FALSE(Counters::DecodeReply(Counters::TKind::TotalPages, QByteArray(9, '\0'), value));
}

TEST(CountersCodec, FiguresPerModelAndType)
{
    // Model and printer type decide together: K3E1 shows both red figures with type 4 and neither
    // with type 2. The two figures are also independent, since K1A1 has red ink but no red page
    // count.
    struct Case { const char *model; const char *type; bool redInk; bool redPages; };
    const Case cases[] = {
        {"K1A1", "4", true, false}, {"K1B1", "4", true, true}, {"K4F1", "4", true, true},
        {"K3E1", "4", true, true},  {"K3E1", "2", false, false}, {"K1B2", "4", false, false},
        {"K2C1", "4", false, false},
    };
    for (const Case &c : cases) {
        TTagSections settings;
        settings.SettingCommand = c.model;
        settings.PrinterType = c.type;
        EXPECT_EQ(Counters::ShowsRedInk(settings), c.redInk) << c.model << ' ' << c.type;
        EXPECT_EQ(Counters::ShowsRedBoxPages(settings), c.redPages) << c.model << ' ' << c.type;
    }
    EXPECT_EQ(Counters::FigureText(Counters::TKind::RedInk, 35).value(), "35%");
    EXPECT_EQ(Counters::FigureText(Counters::TKind::RedBoxPages, 1000000).value(), "1000000");
    // The limit for red box pages is inclusive: 1000000 is shown and one more gives no text. It
    // belongs to that counter, as 2000000 black box pages are still shown.
    EXPECT_FALSE(Counters::FigureText(Counters::TKind::RedBoxPages, 1000001).has_value());
    EXPECT_EQ(Counters::FigureText(Counters::TKind::BlackBoxPages, 2000000).value(), "2000000");
}

// ---- vertical -----------------------------------------------------------

TEST(VerticalCodec, SetBytes)
{
    // Fine sends the position as one signed byte, -2 as FE. Coarse counts steps of 30 around
    // position 6 and sends two bytes, low byte first: (1 - 6) * 30 = -150 is 6A FF, and 12 gives
    // 180, B4 00.
    struct Case { Vertical::TScale scale; int position; const char *value; };
    const Case cases[] = {
        {Vertical::TScale::Fine, -2, "FE"},   {Vertical::TScale::Fine, 4, "04"},
        {Vertical::TScale::Coarse, 1, "6A FF"}, {Vertical::TScale::Coarse, 12, "B4 00"},
        {Vertical::TScale::Coarse, 6, "00 00"},
    };
    for (const Case &c : cases) {
        QByteArray command;
        ASSERT_TRUE(Vertical::SetCommand(c.scale, c.position, command));
        EXPECT_EQ(Hex(command), QStringLiteral("1B 1D 1E 11 31 00 %1 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F")
                                    .arg(QLatin1String(c.value)));
    }
    QByteArray command;
    // The nearest refused positions: fine still takes 4 and coarse still takes 1 in the cases
    // above.
    EXPECT_FALSE(Vertical::SetCommand(Vertical::TScale::Fine, 5, command));
    EXPECT_FALSE(Vertical::SetCommand(Vertical::TScale::Coarse, 0, command));
    EXPECT_EQ(Vertical::ScaleOfItem("Ink_Horizontal2"), Vertical::TScale::Fine);
    EXPECT_EQ(Vertical::ScaleOfItem("Ink_Horizontal"), Vertical::TScale::Coarse);
}

TEST(VerticalCodec, DecodeThresholdsAndPositions)
{
    int value = 0;
    // Fine has another sign threshold than alignment: 0xC8 becomes 200 - 256 = -56, and 0xC7 stays
    // 199.
    ASSERT_TRUE(Vertical::DecodeReply(Vertical::TScale::Fine, Reply(10, 6, {0xC8}), value));
    EXPECT_EQ(value, -56);
    ASSERT_TRUE(Vertical::DecodeReply(Vertical::TScale::Fine, Reply(10, 6, {0xC7}), value));
    EXPECT_EQ(value, 199);
    // D3 FF is 0xFFD3, read as a signed 16-bit number: -45.
    ASSERT_TRUE(Vertical::DecodeReply(Vertical::TScale::Coarse, Reply(11, 6, {0xD3, 0xFF}), value));
    EXPECT_EQ(value, -45);
    // -45 lies halfway between position 4 (-60) and position 5 (-30), and the expected choice is
    // 5. Values on a step convert exactly: 180 / 30 + 6 = 12.
    EXPECT_EQ(Vertical::PositionOfValue(Vertical::TScale::Coarse, -45), 5);
    EXPECT_EQ(Vertical::PositionOfValue(Vertical::TScale::Coarse, 180), 12);
    EXPECT_EQ(Vertical::PositionOfValue(Vertical::TScale::Fine, -3), -3);
    // With seven bytes only the low half of the coarse value is there.
    EXPECT_FALSE(Vertical::DecodeReply(Vertical::TScale::Coarse, QByteArray(7, '\0'), value));
}

// ---- clock --------------------------------------------------------------

TEST(ClockCodec, DecodeIsWallClock)
{
    QDateTime clock;
    // The clock is four bytes from byte 5, counted in seconds from 1970. The all-FF case fixes
    // them as unsigned: a signed reading would give one second before 1970 instead of a date in
    // 2106.
    ASSERT_TRUE(PrinterClock::DecodeReply(Reply(10, 5, {0, 0, 0, 0}), clock));
    EXPECT_EQ(PrinterClock::IsoText(clock), "1970-01-01 00:00:00");
    ASSERT_TRUE(PrinterClock::DecodeReply(Reply(10, 5, {0xFF, 0xFF, 0xFF, 0xFF}), clock));
    EXPECT_EQ(PrinterClock::IsoText(clock), "2106-02-07 06:28:15");
    // Eight bytes end at index 7, while the clock's last byte is at 8.
    EXPECT_FALSE(PrinterClock::DecodeReply(QByteArray(8, '\0'), clock));
}

TEST(ClockCodec, SecondsAndBytes)
{
    const int64_t utc2021 = 1609459200;   // 2021-01-01 00:00:00 UTC
    uint32_t seconds = 0;
    // The zone offset is added before sending, because the printer keeps local time: 1609459200 +
    // 28800 = 1609488000 = 0x5FEED680, sent as 80 D6 EE 5F.
    ASSERT_TRUE(PrinterClock::PrinterSeconds(utc2021, 8 * 3600, seconds));
    EXPECT_EQ(seconds, uint32_t(utc2021 + 8 * 3600));   // 2021-01-01 08:00:00 local
    EXPECT_EQ(Hex(PrinterClock::SetCommand(seconds)),
              "1B 1D 1E 10 1D 80 D6 EE 5F 1B 1D 1F 1B 1D 1E 11 01 1B 1D 1F");
    // A small number still fills all four bytes.
    EXPECT_EQ(Hex(PrinterClock::SetCommand(0x0A)),
              "1B 1D 1E 10 1D 0A 00 00 00 1B 1D 1F 1B 1D 1E 11 01 1B 1D 1F");
    EXPECT_FALSE(PrinterClock::PrinterSeconds(-1, 0, seconds));
    // The range check applies to the sum, not to the UTC time alone: with an offset of 3600 this
    // sum is one above 0xFFFFFFFF, and the next case hits that limit exactly.
    EXPECT_FALSE(PrinterClock::PrinterSeconds(int64_t(0xFFFFFFFF) - 3600 + 1, 3600, seconds));
    EXPECT_TRUE(PrinterClock::PrinterSeconds(int64_t(0xFFFFFFFF) - 3600, 3600, seconds));
    EXPECT_EQ(seconds, 0xFFFFFFFFu);
}

// The zone offset comes from TZ, whole: half hours and summer time count.
class ClockZone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Saved = qgetenv("TZ");
        // An unset TZ and an empty one both give an empty value, so a flag tells TearDown whether
        // to restore the variable or remove it.
        m_HadTz = qEnvironmentVariableIsSet("TZ");
    }
    void TearDown() override
    {
        if (m_HadTz)
            qputenv("TZ", m_Saved);
        else
            qunsetenv("TZ");
        // The C library keeps the zone it last read; without this call later tests would run in
        // the last zone tried here.
        tzset();
    }
    static void Zone(const char *tz)
    {
        // The variable must change before tzset, which reads it.
        qputenv("TZ", tz);
        tzset();
    }

private:
    QByteArray m_Saved;
    bool m_HadTz = false;
};

TEST_F(ClockZone, FullOffsetIncludingHalfHoursAndSummer)
{
    // The offset belongs to the given moment, not to the day of the test run: Berlin gives 3600 in
    // January and 7200 in July. St. John's covers a negative offset with a half hour, -12600
    // seconds.
    struct Case { const char *tz; int64_t utc; int64_t offset; };
    const Case cases[] = {
        {"Asia/Shanghai", 1609459200, 8 * 3600},
        {"Asia/Kolkata", 1609459200, 5 * 3600 + 1800},
        {"Europe/Berlin", 1609459200, 3600},         // winter
        {"Europe/Berlin", 1625097600, 2 * 3600},     // 2021-07-01: summer time
        {"America/St_Johns", 1609459200, -(3 * 3600 + 1800)},
        {"UTC", 1609459200, 0},
    };
    for (const Case &c : cases) {
        Zone(c.tz);
        EXPECT_EQ(PrinterClock::LocalOffsetAt(c.utc), c.offset) << c.tz;
    }
}

// ---- locks --------------------------------------------------------------

TEST(LocksCodec, FixedCommands)
{
    // In these commands the byte after 38 equals the number of bytes between it and the closing 1B
    // 1D 1F: 02 for 05 00, and 01 for 04 or 03.
    EXPECT_EQ(Hex(Locks::Command(Locks::TLockCommand::ScreenUnlock)), "1B 1D 1E 10 38 02 05 00 1B 1D 1F");
    EXPECT_EQ(Hex(Locks::Command(Locks::TLockCommand::PaperUnlock)), "1B 1D 1E 10 38 01 04 1B 1D 1F");
    EXPECT_EQ(Hex(Locks::Command(Locks::TLockCommand::PaperLock)), "1B 1D 1E 10 38 01 03 1B 1D 1F");
}

// ---- normal set ---------------------------------------------------------

TEST(NormalSetCodec, ReplyTextFromRuleTitles)
{
    // Eleven bytes, with 0A at index 6. The first title is the start index and the second the
    // number of bytes to show, so {"6", "2"} picks 0A 00.
    const QByteArray reply = QByteArray::fromHex("1B1D1E1207020A001B1D1F");
    struct Case { QStringList titles; const char *text; };
    const Case cases[] = {
        {{"6", "2"}, "0A 00 "},
        {{"9", "5"}, "1D 1F "},            // cut at the end of the reply
        {{"20", "2"}, ""},                 // starts past the reply
        {{"x", "2"}, "1B 1D "},            // not a number: from the start
        {{"6"}, "0A 00 1B 1D 1F "},        // no count: to the end
        {{}, "1B 1D 1E 12 07 02 0A 00 1B 1D 1F "},
        {{"-3", "2"}, "1B 1D "},
        {{"6", "-1"}, ""},
        {{"2147483647", "2147483647"}, ""},
    };
    // A negative start counts as 0 and keeps the full count, while a negative count gives no text.
    // The pair of 2147483647 would overflow an int if start and count were simply added; it has to
    // give an empty text.
    for (const Case &c : cases) {
        TSettingItem item;
        item.RuleValues = TTagItemRuleValues::Enumerated({}, QVector<QString>(c.titles.begin(), c.titles.end()));
        EXPECT_EQ(NormalSet::ReplyText(reply, item), c.text) << c.titles.join(',').toStdString();
    }
}

} // namespace
