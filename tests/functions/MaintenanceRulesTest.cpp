// SPDX-License-Identifier: Apache-2.0
// Rules without a printer: the cleaning record, the head serial and the
// steps of the change guides.

#include "base/GlobalString.h"
#include "functions/ChangeGuide.h"
#include "functions/HeadSerial.h"
#include "functions/MaintenanceCommands.h"
#include "functions/TimeData.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

// The stamp fills indexes 0 to 18 and a blank sits at 19, so the counter begins at index 20, the
// 21st character, and runs on from there.
TEST(TimeDataRecord, CounterIsTheNumberFromCharacter21)
{
    EXPECT_EQ(TimeData::Counter("2017/08/09 10:10:33 0"), 0);
    EXPECT_EQ(TimeData::Counter("2017/08/09 10:10:33 7"), 7);
    // Counts past 9 are read whole, so the counter never runs backwards.
    EXPECT_EQ(TimeData::Counter("2017/08/09 10:10:33 12"), 12);
    // A non-digit or a missing counter counts as 0.
    EXPECT_EQ(TimeData::Counter("2017/08/09 10:10:33 x"), 0);
    // This record is 19 characters long and ends before the counter's index, so short input has to
    // be handled before that position is read.
    EXPECT_EQ(TimeData::Counter("2017/08/09 10:10:33"), 0);
    EXPECT_EQ(TimeData::Counter(""), 0);
}

TEST(TimeDataRecord, RecordsWrittenAreAlwaysWellFormed)
{
    // The stamp is kept and only the counter goes up by one. From 9 to 10 the record grows from 21
    // to 22 characters, so its length is not fixed.
    EXPECT_EQ(TimeData::AfterClean("2017/08/09 10:10:33 0"), "2017/08/09 10:10:33 1");
    EXPECT_EQ(TimeData::AfterClean("2017/08/09 10:10:33 9"), "2017/08/09 10:10:33 10");
    // The dots survive because the old stamp is carried over as it stands; the unreadable counter
    // counts as 0 and becomes 1.
    EXPECT_EQ(TimeData::AfterClean("2020.01.02 03.04.05 ?"), "2020.01.02 03.04.05 1");
    // Nothing readable: the first value's stamp.
    EXPECT_EQ(TimeData::AfterClean("garbage"), "2017/08/09 10:10:33 1");
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
    // Unlike AfterClean, this takes its stamp from the time passed in, and the counter goes from 4
    // to 6.
    const QString deep = TimeData::AfterDeepClean("2017/08/09 10:10:33 4", at);
    EXPECT_EQ(deep.size(), 21);
    EXPECT_TRUE(deep.endsWith(" 6"));
    // Only digits are compared, since the separators depend on the user's settings. Index 11 is
    // the first hour digit, and 5 must come out as 05.
    EXPECT_EQ(deep.left(4), "2026");
    EXPECT_EQ(deep.mid(11, 2), "05");
}

TEST(TimeDataRecord, StampUsesTheUserSeparators)
{
    // Day 15 cannot pass for a month, so swapped fields would show; hour 6 and second 9 need a
    // leading zero.
    const QDateTime at(QDate(2026, 12, 15), QTime(6, 30, 9));
    const QString stamp = TimeData::FormatStamp(at);
    EXPECT_EQ(stamp.size(), 19);
    EXPECT_EQ(stamp.at(4), TimeData::UserDateSeparator());
    EXPECT_EQ(stamp.at(7), TimeData::UserDateSeparator());
    EXPECT_EQ(stamp.at(13), TimeData::UserTimeSeparator());
    EXPECT_EQ(stamp.at(16), TimeData::UserTimeSeparator());
    // Joins the digit groups and skips indexes 4, 7, 10, 13 and 16, so the check holds whatever
    // the separators are.
    EXPECT_EQ(stamp.left(4) + stamp.mid(5, 2) + stamp.mid(8, 2) + stamp.mid(11, 2)
                  + stamp.mid(14, 2) + stamp.mid(17, 2),
              "20261215063009");
}

TEST(HeadSerialRules, PaddingAndLengths)
{
    QString serial16;
    // Twelve characters get four trailing blanks to reach 16. Entries of 6 and 17 characters are
    // refused, not filled up or cut.
    ASSERT_TRUE(HeadSerial::Padded("ABCDEFGHIJKL", serial16));
    EXPECT_EQ(serial16, "ABCDEFGHIJKL    ");
    EXPECT_FALSE(HeadSerial::Padded("ABCDEF", serial16));
    EXPECT_FALSE(HeadSerial::Padded("ABCDEFGHIJKLMNOPQ", serial16));
    EXPECT_TRUE(HeadSerial::Padded("ABCDEFGHIJKLMNOP", serial16));
    EXPECT_TRUE(HeadSerial::IsValidEntry("ABCDEFG"));
    EXPECT_FALSE(HeadSerial::IsValidEntry("ABCDEF"));
    EXPECT_FALSE(HeadSerial::IsValidEntry("ABCDEFGHIJKLMNOPQ"));
    // serial16 holds the full 16 characters from the last successful Padded call above, so that
    // call has to come first.
    EXPECT_EQ(MaintenanceCommand::HeadChangeFinalWithSerial(serial16).size(), 41);
    EXPECT_EQ(MaintenanceCommand::HeadChangeStart().size(), 17);
    EXPECT_EQ(MaintenanceCommand::HeadChangeCancel().size(), 17);
}

// The printer's field holds one printable ASCII byte per character: any
// other character would reach it as some other byte (its low byte).
TEST(HeadSerialRules, OnlyPrintableAsciiAndNotOnlyBlanks)
{
    struct TCase { const char *Entry; bool Valid; };
    // Every entry decodes to 7 to 16 characters, so a refusal comes from the characters and not
    // the length. The DEL literal is split in two because the hex escape would otherwise take in
    // the digits 1234.
    const TCase cases[] = {
        {"AB12345", true},
        {"ab-12/34 x", true},
        {"~!@#$%^&*()_+{}|", true},
        {"       ", false},            // seven blanks
        {"          \x7e", true},      // blanks and one sign
        {"序列号AB12345", false},       // CJK characters
        {"ABC\t1234", false},          // a control character
        {"ABC\x7f" "1234", false},     // DEL
        {"ABCÄ1234", false},           // Latin-1, not ASCII
        {"ＡＢＣ12345", false},        // full-width letters
    };
    for (const TCase &c : cases) {
        // Decoding first makes the length count characters, not bytes: the three CJK signs take
        // nine bytes in UTF-8 but count as three.
        const QString entry = QString::fromUtf8(c.Entry);
        EXPECT_EQ(HeadSerial::IsValidEntry(entry), c.Valid) << c.Entry;
        QString serial16;
        // Padded applies the same rule itself, so a caller that skips IsValidEntry still gets a
        // refusal.
        EXPECT_EQ(HeadSerial::Padded(entry, serial16), c.Valid) << c.Entry;
    }
    EXPECT_TRUE(HeadSerial::RejectionText().contains("7 to 16"));
    EXPECT_TRUE(HeadSerial::RejectionText().contains("ASCII"));
}

TEST(HeadSerialRules, ModelTables)
{
    for (const char *model : {"K1A1", "K1B1", "K2C1", "K3E1", "K4F1"})
        EXPECT_TRUE(HeadSerial::AskedAtStart(model)) << model;
    // The two tables differ both ways: K2D1 is not asked at the start yet is sent with the final
    // command, and K4F1 is the reverse. One cannot stand in for the other.
    EXPECT_FALSE(HeadSerial::AskedAtStart("K2D1"));
    for (const char *model : {"K1A1", "K1B1", "K2C1", "K2D1"})
        EXPECT_TRUE(HeadSerial::SentWithFinal(model)) << model;
    EXPECT_FALSE(HeadSerial::SentWithFinal("K4F1"));
}

TEST(ChangeGuideSteps, NextWrapsBackStopsAtOne)
{
    const ChangeGuide::TGuide *head = ChangeGuide::Find("Changehead");
    ASSERT_NE(head, nullptr);
    // Step 0 means not started yet. Going forward from step 5 of 5 leads to 1, while going back
    // stops at 1, so BackStep needs no guide.
    EXPECT_EQ(ChangeGuide::NextStep(*head, 0), 1);
    EXPECT_EQ(ChangeGuide::NextStep(*head, 4), 5);
    EXPECT_TRUE(ChangeGuide::IsLastStep(*head, 5));
    EXPECT_EQ(ChangeGuide::NextStep(*head, 5), 1);
    EXPECT_EQ(ChangeGuide::BackStep(2), 1);
    EXPECT_EQ(ChangeGuide::BackStep(1), 1);
    // A one-step guide is at its last step at the first Start.
    const ChangeGuide::TGuide *boxA = ChangeGuide::Find("ChangeboxA");
    ASSERT_NE(boxA, nullptr);
    EXPECT_TRUE(ChangeGuide::IsLastStep(*boxA, ChangeGuide::NextStep(*boxA, 0)));
}

TEST(ChangeGuideSteps, TablesOfPicturesAndTexts)
{
    // Set before the strings are filled in, and it stays set for the rest of the process.
    qputenv("LC_ALL", "C");
    InitializeGlobalStrings();
    struct
    {
        const char *shortName;
        int steps;
        const char *lastPicture;
        // A pointer to member names the field, so the text is read at the comparison, after the
        // strings are initialized.
        QString TGlobalString::*lastText;
    } const cases[] = {
        {"Changehead", 5, "CHANGEHEAD5", &TGlobalString::Step5},
        {"ChangeheadA", 4, "CHANGEHEADA4", &TGlobalString::A4Step4},
        {"ChangeheadB", 10, "CHANGEHEADB10", &TGlobalString::CStep10},
        {"ChangeheadC", 10, "CHANGEHEADB10", &TGlobalString::CStep10},
        {"Changebox", 5, "CHANGEBOX5", &TGlobalString::bStep5},
        {"ChangeboxC", 5, "CHANGEBOXC5", &TGlobalString::bStep5},
        {"ChangeboxA", 1, "CHANGEBOXA1", &TGlobalString::A4Step5},
        {"ChangeboxB", 1, "CHANGEBOXB1", &TGlobalString::A4Step5},
    };
    for (const auto &c : cases) {
        const ChangeGuide::TGuide *guide = ChangeGuide::Find(c.shortName);
        ASSERT_NE(guide, nullptr) << c.shortName;
        EXPECT_EQ(guide->nSteps, c.steps) << c.shortName;
        EXPECT_EQ(ChangeGuide::PictureName(c.shortName, c.steps), c.lastPicture);
        EXPECT_EQ(ChangeGuide::StepText(*guide, c.steps), g_GlobalString.*c.lastText);
        // Two empty strings would pass the comparison above, so a text that was never filled in is
        // caught here.
        EXPECT_FALSE(ChangeGuide::StepText(*guide, c.steps).isEmpty());
    }
    // An unknown name gives null, so the result must be checked before it is dereferenced.
    EXPECT_EQ(ChangeGuide::Find("Clean"), nullptr);
}

} // namespace
