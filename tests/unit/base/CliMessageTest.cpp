// SPDX-License-Identifier: Apache-2.0
// Runs the built printer-settings-cli as a user would.

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

// Result of one run of the program. A default-constructed value stands for a run that gave no
// usable result.
struct TCliRun
{
    // Stays -1 on a failed start, a timeout or a crash, so it can't match the 0 or 2 the tests
    // expect.
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Starts the program with the test's own environment, changed only in its locale variables, and
// blocks until it ends or 30 seconds pass.
TCliRun RunCli(const QString &lang, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES take precedence over LANG, so a value set on the host would override
    // the language under test.
    environment.remove("LC_ALL");
    environment.remove("LC_MESSAGES");
    environment.insert("LANG", lang);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(testsupport::binPath("printer-settings-cli"), arguments);
    TCliRun run;
    if (!process.waitForFinished(30000))
        return run;
    // exitCode() has a meaning only after a normal exit; a crash is mapped to -1.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

struct TMessageCase
{
    const char *Name;
    const char *Lang;
    const char *Key;
    // The text without its final newline, which the test appends.
    QString Expected;
};

class CliMessage : public ::testing::TestWithParam<TMessageCase>
{
};

TEST_P(CliMessage, PrintsTheTextOfTheLanguage)
{
    const TMessageCase &c = GetParam();
    const TCliRun run = RunCli(c.Lang, {"message", c.Key});
    EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    // The program ends the text with one "\n". A break inside a text is expected as a plain "\n"
    // too, though the message table holds "\r\n" (see GermanTwoLines).
    EXPECT_EQ(run.Out, c.Expected + "\n");
    EXPECT_TRUE(run.Err.isEmpty()) << qPrintable(run.Err);
}

// Covers the fallbacks as well: zh_HK gets the traditional Chinese texts, de_DE the English ones,
// and "errortitle" finds ErrorTitle. Name becomes part of the test name, so it must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliMessage,
    ::testing::Values(
        TMessageCase{"HongKongHint", "zh_HK.UTF-8", "HintTitle", QStringLiteral("提示")},
        TMessageCase{"HongKongCaption", "zh_HK.UTF-8", "MainCaption", QStringLiteral("印表機設定")},
        TMessageCase{"Japanese", "ja_JP.UTF-8", "Group64_Name2", QStringLiteral("証書を開いたときの高さ：")},
        TMessageCase{"English", "en_US.UTF-8", "Group64_Name2", "Height of the certificate open:"},
        TMessageCase{"GermanTwoLines", "de_DE.UTF-8", "InkWaitStr",
                     "Setting is working,please wait.\nIt may take you almost %s minutes."},
        TMessageCase{"KeyCaseIgnored", "zh_CN.UTF-8", "errortitle", QStringLiteral("错误")}),
    [](const ::testing::TestParamInfo<TMessageCase> &info) { return info.param.Name; });

TEST(CliMessageErrors, UnknownKeyIsAnErrorOnStderr)
{
    const TCliRun run = RunCli("en_US.UTF-8", {"message", "NoSuchKey"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(run.Err.contains("NoSuchKey")) << qPrintable(run.Err);

    // A missing KEY and an unknown command share exit code 2 with the unknown key.
    EXPECT_EQ(RunCli("en_US.UTF-8", {"message"}).ExitCode, 2);
    EXPECT_EQ(RunCli("en_US.UTF-8", {"no-such-command"}).ExitCode, 2);
}

TEST(CliHelp, ListsTheCommands)
{
    const TCliRun run = RunCli("en_US.UTF-8", {"--help"});
    EXPECT_EQ(run.ExitCode, 0);
    // Multiline mode lets ^ match at each line start. The \S after the spaces demands that a
    // description follows the command.
    EXPECT_TRUE(run.Out.contains(QRegularExpression("^  message KEY +\\S", QRegularExpression::MultilineOption)))
        << qPrintable(run.Out);
}

} // namespace
