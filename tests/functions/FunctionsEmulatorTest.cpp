// SPDX-License-Identifier: Apache-2.0
// The printer functions of the function dialogs against the printer
// emulator, its transfer log as the witness: the exact bytes of every
// command per model group, the values read back, and the refusals that
// send nothing. The spooler is a test double that puts the printer on the
// emulator's virtual USB port; the driver data channel and USB are real.

#include "tests/integration/CommEmulator.h"
#include "tests/unit/comm/FakeSpooler.h"

#include "base/GlobalString.h"
#include "functions/Alignment.h"
#include "functions/Counters.h"
#include "functions/DryTime.h"
#include "functions/Locks.h"
#include "functions/NormalSet.h"
#include "functions/PrinterClock.h"
#include "functions/Vertical.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

// The spooler entry and the exchange are tied together by this name alone, so both must use it.
const QString kPrinter = QStringLiteral("Ink");

// Gives built commands the same form as the emulator's log entries, so the two can be compared as
// text.
QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// One emulated ink-jet printer of a sample model, the spooler double on its
// port and its scheme loaded.
class FunctionsOnEmulator : public ::testing::Test
{
protected:
    void Start(const QString &model, const QStringList &options = {})
    {
        // The exchange goes before the emulator whose port it was using, and a new one is made
        // only after the printer is registered again.
        m_Exchange.reset();
        m_Emulator.reset();   // the old one first: it takes its device folder with it
        m_Emulator = std::make_unique<TCommEmulator>(model, options);
        ASSERT_TRUE(m_Emulator->Error().isEmpty()) << qPrintable(m_Emulator->Error());
        SetPrinter(m_Emulator->UsbPort());
        m_Scheme.LoadFromFile(testsupport::sourcePath("resources/drivers/3/" + model + "_Settings.Dat"));
        m_Scheme.LoadPrinterMenu(testsupport::sourcePath("resources/drivers/3/" + model + "_Settings.Dat"));
        m_Exchange = std::make_unique<TFunctionExchange>(kPrinter);
    }
    // Start registers the printer on-line at the emulator's port. Tests call this again
    // afterwards, under the same name, to take it off-line or move it to another port.
    void SetPrinter(const QString &port, bool offline = false)
    {
        m_Spooler.AddPrinter(kPrinter, port, "Quillory Ink", offline);
    }
    // The group code from the scheme, such as K1B2 for IJ-520, which is what the codec functions
    // expect; the sample model's own name is only for Start.
    QString Model() const { return m_Scheme.GlobalInfos().SettingCommand; }
    QStringList Log() const { return m_Emulator->Received(); }
    // Returns the first maintenance item with this name. A missing one is recorded as a failure
    // but does not stop the test, which goes on with an empty item.
    TSettingItem MaintenanceItem(const QString &name) const
    {
        TSettingItem item;
        for (int i = 0; i < m_Scheme.GetItemLength(PageCode::Maintenance); ++i) {
            m_Scheme.GetItem(PageCode::Maintenance, i, item);
            if (item.Name == name)
                return item;
        }
        ADD_FAILURE() << "no item " << name.toStdString();
        return TSettingItem();
    }

    TFakeSpooler m_Spooler;
    std::unique_ptr<TCommEmulator> m_Emulator;
    TSchemeOptions2 m_Scheme;
    std::unique_ptr<TFunctionExchange> m_Exchange;
};

// What one model must send and give back for the same calls. The byte strings are written out
// rather than built by the codec, so an error in the codec cannot hide in the expectation.
struct TModelCase
{
    const char *Model;
    const char *DrySet;        // dry time position 3
    const char *AlignSet;      // print mode 2, position 7 (K1B2: value 7)
    int AlignRead;             // value read back
    const char *AlignPattern;  // test pattern of print mode 2
};

class FunctionsPerModel : public FunctionsOnEmulator, public ::testing::WithParamInterface<TModelCase> {};

TEST_P(FunctionsPerModel, DryTimeAndAlignmentBytesAndReadBack)
{
    const TModelCase &c = GetParam();
    Start(c.Model);
    // Each value is written before it is read, so the read shows what the emulator took from the
    // command and not a default.
    ASSERT_EQ(DryTime::Write(*m_Exchange, Model(), 3), TFunctionStatus::Ok);
    int position = -1;
    ASSERT_EQ(DryTime::Read(*m_Exchange, Model(), position), TFunctionStatus::Ok);
    EXPECT_EQ(position, 3);

    QByteArray set;
    // Position 7 is an index into the scheme's own values for the item, -10 + 7 = -3, except for
    // K1B2, where 7 is itself the value.
    ASSERT_TRUE(Alignment::SetCommand(Model(), 2, MaintenanceItem("Ink_Adjust"),
                                      m_Scheme.GlobalInfos().InstructionTail, 7, set));
    ASSERT_EQ(m_Exchange->Send(set), TFunctionStatus::Ok);
    int value = 0;
    ASSERT_EQ(Alignment::Read(*m_Exchange, Model(), 2, value), TFunctionStatus::Ok);
    EXPECT_EQ(value, c.AlignRead);
    ASSERT_EQ(m_Exchange->Send(Alignment::PatternCommand(Model(), 2)), TFunctionStatus::Ok);

    // The log must hold exactly these transfers in the order of the calls. Comparing the whole
    // list also catches a repeated or additional command.
    const QStringList expected = {
        c.DrySet,
        "1B 1D 1E 12 09 1B 1D 1F",
        c.AlignSet,
        Hex(Alignment::QueryCommand(Model(), 2)),
        c.AlignPattern,
    };
    EXPECT_EQ(Log(), expected);
}

// IJ-930 shows the conversions: mode 2 reversed is 4 - 2 = 02, and -3 doubled is FA, yet -3 is
// read back. The name generator drops the hyphen because googletest allows only letters, digits
// and underscores in parameter names, so the case is called IJ930.
INSTANTIATE_TEST_SUITE_P(
    Groups, FunctionsPerModel,
    ::testing::Values(
        // group A: modes straight, values -10..10
        TModelCase{"IJ-700", "1B 1D 1E 11 1D 96 00 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F",
                   "1B 1D 1E 10 00 00 1B 1D 1F 1B 1D 1E 11 02 01 FD 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F", -3,
                   "1B 1D 1E 10 10 01 01 1B 1D 1F"},
        // K1B2: one-byte dry time, positions as values
        TModelCase{"IJ-520", "1B 1D 1E 11 1D 00 03 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F",
                   "1B 1D 1E 10 00 00 1B 1D 1F 1B 1D 1E 11 02 01 07 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F", 7,
                   "1B 1D 1E 10 10 01 01 1B 1D 1F"},
        // group D: modes reversed, values doubled on the wire
        TModelCase{"IJ-930", "1B 1D 1E 11 1D 96 00 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F",
                   "1B 1D 1E 10 00 00 1B 1D 1F 1B 1D 1E 11 02 02 FA 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F", -3,
                   "1B 1D 1E 10 10 01 02 1B 1D 1F"}),
    [](const auto &info) { return QString(info.param.Model).remove('-').toStdString(); });

TEST_F(FunctionsOnEmulator, CountersAndInkFromTheEmulator)
{
    // The two ink levels differ, so a mix-up of black and red would show.
    Start("IJ-930", {"--ink-black", "80", "--ink-red", "35"});
    TTagSections settings = m_Scheme.GlobalInfos();
    struct { Counters::TKind kind; uint32_t value; const char *query; } cases[] = {
        {Counters::TKind::BlackInk, 80, "1B 1D 1E 12 07 07 1B 1D 1F"},
        {Counters::TKind::RedInk, 35, "1B 1D 1E 12 07 0A 1B 1D 1F"},
        {Counters::TKind::RedBoxPages, 0, "1B 1D 1E 12 07 10 1B 1D 1F"},
        {Counters::TKind::BlackBoxPages, 0, "1B 1D 1E 12 07 02 1B 1D 1F"},
        {Counters::TKind::TotalPages, 0, "1B 1D 1E 12 07 05 1B 1D 1F"},
    };
    QStringList expected;
    for (const auto &c : cases) {
        // A start value no counter reports; the zero page counts must therefore have come from
        // Read.
        uint32_t value = 12345;
        ASSERT_EQ(Counters::Read(*m_Exchange, settings, c.kind, value), TFunctionStatus::Ok);
        EXPECT_EQ(value, c.value) << c.query;
        expected << c.query;
    }
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(Counters::ShowsRedInk(settings));
    EXPECT_TRUE(Counters::ShowsRedBoxPages(settings));
}

TEST_F(FunctionsOnEmulator, EmptyInkBoxesAreKnownFromTheStatusWithoutAnExchange)
{
    // One box is emptied per round, and each round starts a new emulator, so its log begins empty.
    for (const auto &[option, kind] : {std::pair{"--ink-black", Counters::TKind::BlackInk},
                                       std::pair{"--ink-red", Counters::TKind::RedInk}}) {
        Start("IJ-700", {option, "0"});
        // Not zero, so the 0 checked below must have been written by Read. The empty log then
        // shows that no query was sent for it.
        uint32_t value = 99;
        ASSERT_EQ(Counters::Read(*m_Exchange, m_Scheme.GlobalInfos(), kind, value), TFunctionStatus::Ok);
        EXPECT_EQ(value, 0u) << option;
        EXPECT_TRUE(Log().isEmpty()) << option;
    }
}

TEST_F(FunctionsOnEmulator, VerticalFineAndCoarse)
{
    Start("IJ-700");
    QByteArray fine;
    ASSERT_TRUE(Vertical::SetCommand(Vertical::TScale::Fine, -2, fine));
    ASSERT_EQ(m_Exchange->Send(fine), TFunctionStatus::Ok);
    int value = 0;
    ASSERT_EQ(Vertical::Read(*m_Exchange, Vertical::TScale::Fine, value), TFunctionStatus::Ok);
    // -2 travels as the single byte FE and comes back with its sign.
    EXPECT_EQ(value, -2);
    QByteArray coarse;
    ASSERT_TRUE(Vertical::SetCommand(Vertical::TScale::Coarse, 1, coarse));
    ASSERT_EQ(m_Exchange->Send(coarse), TFunctionStatus::Ok);
    ASSERT_EQ(Vertical::Read(*m_Exchange, Vertical::TScale::Coarse, value), TFunctionStatus::Ok);
    // Read gives the value in wire units, (1 - 6) * 30 = -150; PositionOfValue turns it back into
    // the dialog's position, -150 / 30 + 6 = 1.
    EXPECT_EQ(value, -150);
    EXPECT_EQ(Vertical::PositionOfValue(Vertical::TScale::Coarse, value), 1);
    ASSERT_EQ(m_Exchange->Send(Vertical::PatternCommand()), TFunctionStatus::Ok);
    // The two scales share the set command 11 31 and differ in the length of its value, but each
    // has its own query: 12 16 for fine and 12 14 for coarse.
    EXPECT_EQ(Log(), (QStringList{"1B 1D 1E 11 31 00 FE 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F",
                                  "1B 1D 1E 12 16 00 1B 1D 1F",
                                  "1B 1D 1E 11 31 00 6A FF 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F",
                                  "1B 1D 1E 12 14 00 1B 1D 1F", "1B 1D 1E 10 25 00 1B 1D 1F"}));
}

TEST_F(FunctionsOnEmulator, ClockIsSetToLocalWallClockAndReadBack)
{
    Start("IJ-700");
    // Taken once and used for both the write and the expectation, so the bytes in the log can be
    // compared exactly even if a second passes during the test.
    const int64_t now = QDateTime::currentSecsSinceEpoch();
    ASSERT_EQ(PrinterClock::Write(*m_Exchange, now), TFunctionStatus::Ok);
    QDateTime clock;
    ASSERT_EQ(PrinterClock::Read(*m_Exchange, clock), TFunctionStatus::Ok);
    // The clock read back holds local time as if it were UTC, so the offset has to be added to now
    // before comparing. The five seconds allow for the time between write and read.
    const int64_t wallClock = now + PrinterClock::LocalOffsetAt(now);
    EXPECT_LE(std::abs(clock.toSecsSinceEpoch() - wallClock), 5);
    const QStringList log = Log();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], Hex(PrinterClock::SetCommand(uint32_t(wallClock))));
    EXPECT_EQ(log[1], "1B 1D 1E 12 0E 1B 1D 1F");
}

TEST_F(FunctionsOnEmulator, ClockOutOfRangeIsRefusedWithNothingSent)
{
    Start("IJ-700");
    // 2^33 is far above the largest 32-bit second count. Two days before 1970 stays negative in
    // every time zone, since no offset reaches a full day, so neither result depends on where the
    // test runs.
    EXPECT_EQ(PrinterClock::Write(*m_Exchange, int64_t(1) << 33), TFunctionStatus::Refused);
    EXPECT_EQ(PrinterClock::Write(*m_Exchange, -86400 * 2), TFunctionStatus::Refused);
    EXPECT_TRUE(Log().isEmpty());
}

TEST_F(FunctionsOnEmulator, LockButtonsSendEachPress)
{
    Start("IJ-700");
    // The second press must appear in the log as well: an unchanged lock state is no reason to
    // skip the command.
    for (int press = 0; press < 2; ++press)
        ASSERT_EQ(Locks::Send(*m_Exchange, Locks::TLockCommand::PaperLock), TFunctionStatus::Ok);
    ASSERT_EQ(Locks::Send(*m_Exchange, Locks::TLockCommand::ScreenUnlock), TFunctionStatus::Ok);
    ASSERT_EQ(Locks::Send(*m_Exchange, Locks::TLockCommand::PaperUnlock), TFunctionStatus::Ok);
    EXPECT_EQ(Log(), (QStringList{"1B 1D 1E 10 38 01 03 1B 1D 1F", "1B 1D 1E 10 38 01 03 1B 1D 1F",
                                  "1B 1D 1E 10 38 02 05 00 1B 1D 1F", "1B 1D 1E 10 38 01 04 1B 1D 1F"}));
}

TEST_F(FunctionsOnEmulator, RefusalsSendNothing)
{
    struct Case { const char *name; QStringList options; bool offline; TFunctionStatus status; };
    const Case cases[] = {
        {"off-line", {}, true, TFunctionStatus::NotFound},
        {"busy", {"--fault", "busy"}, false, TFunctionStatus::Busy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Start("IJ-700", c.options);
        // Has to follow Start, which registers the printer as on-line. In the busy case it only
        // repeats that registration.
        SetPrinter(m_Emulator->UsbPort(), c.offline);
        int position = 0;
        uint32_t figure = 0;
        QDateTime clock;
        // Writes, reads, lock commands and the plain Send must all report the same status. Every
        // call runs before the log is checked, so one that got through is listed in the failure
        // message.
        EXPECT_EQ(DryTime::Write(*m_Exchange, Model(), 2), c.status);
        EXPECT_EQ(DryTime::Read(*m_Exchange, Model(), position), c.status);
        EXPECT_EQ(Counters::Read(*m_Exchange, m_Scheme.GlobalInfos(), Counters::TKind::TotalPages, figure),
                  c.status);
        EXPECT_EQ(PrinterClock::Write(*m_Exchange, QDateTime::currentSecsSinceEpoch()), c.status);
        EXPECT_EQ(PrinterClock::Read(*m_Exchange, clock), c.status);
        EXPECT_EQ(Locks::Send(*m_Exchange, Locks::TLockCommand::PaperLock), c.status);
        EXPECT_EQ(m_Exchange->Send(Vertical::PatternCommand()), c.status);
        // Each case has a fresh emulator, so an entry here can only come from the calls just
        // above.
        EXPECT_TRUE(Log().isEmpty()) << qPrintable(Log().join(" | "));
    }
}

// The alignment and vertical queries make no busy check.
TEST_F(FunctionsOnEmulator, AdjustmentQueriesAskABusyPrinter)
{
    Start("IJ-700", {"--fault", "busy"});
    int value = 0;
    EXPECT_EQ(Alignment::Read(*m_Exchange, Model(), 2, value), TFunctionStatus::Ok);
    EXPECT_EQ(Vertical::Read(*m_Exchange, Vertical::TScale::Fine, value), TFunctionStatus::Ok);
    // One transfer for each of the two reads. The same fault makes the dry time, counter and clock
    // reads return Busy with nothing sent.
    EXPECT_EQ(Log().size(), 2);
}

TEST_F(FunctionsOnEmulator, NormalSetSendsOnceAndShowsTheReplyBytes)
{
    Start("IJ-520");
    const TSettingItem item = MaintenanceItem("NormalSet");
    // The second press shows that the first reply was fully consumed: it gets its own four bytes,
    // and the log grows by one entry each time.
    for (int press = 1; press <= 2; ++press) {
        const NormalSet::TResult result = NormalSet::Run(m_Scheme, kPrinter, PageCode::Maintenance, QString(), item);
        EXPECT_EQ(result.Outcome, NormalSet::TOutcome::Replied);
        EXPECT_EQ(result.ReplyText, "00 00 00 00 ");   // the total page count
        EXPECT_EQ(Log().size(), press);   // the command went out once per press
    }
    EXPECT_EQ(Log().value(0), "1B 1D 1E 12 07 05 1B 1D 1F");

    TSettingItem adjust = item;
    // Only the icon differs from the item above, so it is the icon that selects the path. The
    // command still goes out, as the third log entry, but the outcome is UsbSentOnly and not
    // Replied.
    adjust.Icon = QStringLiteral("Ink_Adjust");
    EXPECT_EQ(NormalSet::Run(m_Scheme, kPrinter, PageCode::Maintenance, QString(), adjust).Outcome,
              NormalSet::TOutcome::UsbSentOnly);
    EXPECT_EQ(Log().size(), 3);
}

TEST_F(FunctionsOnEmulator, NormalSetOnANonUsbPortGoesToTheSpooler)
{
    Start("IJ-520");
    // The emulator keeps running, but the printer is now registered on a network port, so the
    // command has to become a spooler job.
    SetPrinter(QStringLiteral("socket://127.0.0.1:9"));
    const TSettingItem item = MaintenanceItem("NormalSet");
    const NormalSet::TResult result = NormalSet::Run(m_Scheme, kPrinter, PageCode::Maintenance, QString(), item);
    EXPECT_EQ(result.Outcome, NormalSet::TOutcome::SpoolerSent);
    // Starts as true so that the false below must have been set by OutcomeText: a job handed to
    // the spooler counts as sent without confirmation, not as an error.
    bool error = true;
    EXPECT_EQ(NormalSet::OutcomeText(result.Outcome, error), g_GlobalString.SetPrinterCantAffirm);
    EXPECT_FALSE(error);
    // A job is recorded as printer, title and data, the data in lower-case hex without blanks.
    // These are the same nine bytes the USB path sends for this item.
    EXPECT_EQ(m_Spooler.m_jobs, QStringList{"Ink|Printer setting job|1b1d1e1207051b1d1f"});
    SetPrinter(QStringLiteral("socket://127.0.0.1:9"), true);
    EXPECT_EQ(NormalSet::Run(m_Scheme, kPrinter, PageCode::Maintenance, QString(), item).Outcome,
              NormalSet::TOutcome::NotFound);
    // Still the one job from before: the off-line printer was refused before anything reached the
    // spooler.
    EXPECT_EQ(m_Spooler.m_jobs.size(), 1);
}

TEST_F(FunctionsOnEmulator, ShortRepliesFailInsteadOfDecodingCommandBytes)
{
    // With six bytes the reply ends at index 5. Dry time also needs byte 6, and the clock needs
    // bytes 5 to 8, so neither has a whole value to decode.
    Start("IJ-700", {"--fault", "truncate=6"});
    int position = 42;
    EXPECT_EQ(DryTime::Read(*m_Exchange, Model(), position), TFunctionStatus::ReadFailed);
    // The preset 42 is intact, so a caller that keeps its old value on failure does not see a
    // partial one.
    EXPECT_EQ(position, 42);
    QDateTime clock;
    EXPECT_EQ(PrinterClock::Read(*m_Exchange, clock), TFunctionStatus::ReadFailed);
    // A default QDateTime is invalid, and the failed read must leave it that way.
    EXPECT_FALSE(clock.isValid());
}

} // namespace
