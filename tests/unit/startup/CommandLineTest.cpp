// SPDX-License-Identifier: Apache-2.0
// The command line of printer-settings: the positional forms as before,
// their named twins, "--", --help and --version, and the mistakes.

#include "app/startup/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using TAction = TCommandLine::TAction;

// Checks by table how ParseCommandLine turns positional and named arguments into one positional
// list, and how RequestedRunMode takes the run mode from that result. A row holds the arguments
// without the program name, next to the outcome they must give. Lists are compared as joined text,
// which also serves as the trace that tells which row failed.
struct TCase
{
    QStringList Given;
    TAction Action;
    QStringList Arguments;   // for Run and Version
};

// The bars show where one argument ends: two arguments give [Office|101], a single one with a
// blank gives [Office 101]. An empty list and a list of one empty string both give [].
QString Joined(const QStringList &list)
{
    return QLatin1Char('[') + list.join(QLatin1String("|")) + QLatin1Char(']');
}

} // namespace

TEST(ProgramCommandLine, ParsesPositionsNamesAndTheEndOfOptions)
{
    // Named values move to their positions, so --item=4 without a mode puts 100 in the second
    // place to keep the index third. After "--" even --help is a queue name. Help wins over an
    // unknown option. A value given both by name and by position is an error even if the two
    // agree, and so is an item without a queue.
    const TCase cases[] = {
        {{}, TAction::Run, {}},
        {{"Office"}, TAction::Run, {"Office"}},
        {{"Office", "101"}, TAction::Run, {"Office", "101"}},
        {{"Office", "1", "4"}, TAction::Run, {"Office", "1", "4"}},
        {{"Office", "1", "4", "9"}, TAction::Run, {"Office", "1", "4", "9"}},   // the fourth is dropped later
        {{"Office", "abc"}, TAction::Run, {"Office", "abc"}},
        {{"--mode=101", "Office"}, TAction::Run, {"Office", "101"}},
        {{"Office", "--mode", "102"}, TAction::Run, {"Office", "102"}},
        {{"--item=4", "--mode=1", "Office"}, TAction::Run, {"Office", "1", "4"}},
        {{"Office", "--item=4"}, TAction::Run, {"Office", "100", "4"}},
        {{"Office", "1", "--item=4"}, TAction::Run, {"Office", "1", "4"}},
        {{"--", "-dash", "101"}, TAction::Run, {"-dash", "101"}},
        {{"--mode=101", "--", "--help"}, TAction::Run, {"--help", "101"}},
        {{"--help"}, TAction::Help, {}},
        {{"-h"}, TAction::Help, {}},
        {{"Office", "101", "--help"}, TAction::Help, {}},
        {{"--bogus", "--help"}, TAction::Help, {}},
        {{"--version"}, TAction::Version, {}},
        {{"-v", "Office"}, TAction::Version, {"Office"}},
        {{"--bogus"}, TAction::Error, {}},
        {{"-dash", "101"}, TAction::Error, {}},
        {{"Office", "--mode"}, TAction::Error, {}},
        {{"--mode=101", "Office", "101"}, TAction::Error, {}},
        {{"--item=3", "Office", "1", "3"}, TAction::Error, {}},
        {{"--item=3"}, TAction::Error, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(qPrintable(Joined(c.Given)));
        const TCommandLine parsed = ParseCommandLine(c.Given);
        EXPECT_EQ(parsed.Action, c.Action);
        // Help and Error rows leave their list empty without a claim about the parsed one, so it
        // is not compared for them.
        if (c.Action == TAction::Run || c.Action == TAction::Version)
            EXPECT_EQ(Joined(parsed.Arguments), Joined(c.Arguments));
        if (c.Action == TAction::Error) {
            EXPECT_TRUE(parsed.Text.startsWith(QLatin1String("printer-settings: ")));
            EXPECT_TRUE(parsed.Text.endsWith(QLatin1String("Try 'printer-settings --help'.\n")));
        }
    }
}

TEST(ProgramCommandLine, RequestedRunModeIsTheLowByteOfTheSecondArgument)
{
    // 356 is 256 + 100, so its low byte is 100. A mode that is no number gives 0, whereas a
    // missing one gives 100, also when only the item is named.
    const struct
    {
        QStringList Given;
        int Mode;
    } cases[] = {
        {{}, 100}, {{"Office"}, 100}, {{"Office", "101"}, 101}, {{"Office", "356"}, 100},
        {{"Office", "abc"}, 0}, {{"--mode=102", "Office"}, 102}, {{"Office", "--item=2"}, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(Joined(c.Given)));
        EXPECT_EQ(RequestedRunMode(ParseCommandLine(c.Given)), c.Mode);
    }
}

TEST(ProgramCommandLine, HelpNamesEveryOptionAndTheRunModes)
{
    const QString help = ParseCommandLine({QStringLiteral("--help")}).Text;
    EXPECT_TRUE(help.startsWith(QLatin1String("Usage: printer-settings [options] [QUEUE [MODE [INDEX]]]\n")))
        << qPrintable(help.left(100));
    // Looked up as fragments, so the wording and layout around them may change freely; only the
    // usage line is tied to its place at the start.
    for (const char *shown : {"-h, --help", "-v, --version", "--mode <MODE>", "--item <INDEX>",
                              "printer-settings QUEUE 1 INDEX", "QUEUE 101", "QUEUE 102", "Exit status"})
        EXPECT_TRUE(help.contains(QLatin1String(shown))) << shown;
    // The number is written out here, so a new program version has to change this line too.
    EXPECT_EQ(ProgramVersionLine(), QStringLiteral("printer-settings 0.1.0"));
}
