// SPDX-License-Identifier: Apache-2.0
// "printer-settings-cli scheme": the JSON it prints, its notices on stderr
// and its exit codes.

#include "tests/support/Sanitizer.h"
#include "tests/support/TestEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

// A sanitizer build keeps freed memory in quarantine: no memory bound there.
#define PS_MEMORY_BOUNDS (!PS_ADDRESS_SANITIZER)

namespace {

// Outcome of one run of the command. The defaults stand for a run that never finished: ExitCode is
// then -1, which matches none of the codes 0, 2 and 3 that the tests expect, and the other members
// are empty.
struct TRun
{
    int ExitCode = -1;
    QByteArray Out;
    QString Err;
    QJsonObject Json;
};

// Starts the built command as a separate process, puts "scheme" before the given arguments and
// blocks until it ends. A test that passes no "--lang" gets the language that follows from the
// LANG value set here.
TRun RunCli(const QStringList &arguments, const QByteArray &lang = "en_US.UTF-8")
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", QString::fromLatin1(lang));
    // LC_ALL and LC_MESSAGES take precedence over LANG. If they stayed in the inherited
    // environment, the tester's own locale could decide the language instead of the argument.
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    process.setProcessEnvironment(env);
    process.start(testsupport::binPath("printer-settings-cli"), QStringList{"scheme"} + arguments);
    TRun run;
    // False covers both a program that could not start and one still running after 60 seconds.
    // QProcess kills a running child when it is destroyed at this return.
    if (!process.waitForFinished(60000))
        return run;
    run.ExitCode = process.exitCode();
    // Kept as raw bytes so that OutputIsIndentedJson can compare blanks, line ends and key order,
    // which parsing would lose.
    run.Out = process.readAllStandardOutput();
    run.Err = QString::fromUtf8(process.readAllStandardError());
    // Text that is not a JSON object gives an empty object here and no error. Lookups in it then
    // yield "" or 0, so the tests look at the exit code or at definite values as well.
    run.Json = QJsonDocument::fromJson(run.Out).object();
    return run;
}

QString Sample(const char *name) { return testsupport::sourcePath(QStringLiteral("resources/drivers/3/") + name); }
QString Fixture(const char *name) { return testsupport::fixturePath(QStringLiteral("scheme/") + name); }

TEST(SchemeCli, PrintsGlobalInfosEntriesAndPages)
{
    const TRun run = RunCli({Sample("RV-218_Settings.Dat"), "--lang", "EN"});
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    EXPECT_TRUE(run.Err.isEmpty()) << qPrintable(run.Err);

    // The run is const, so operator[] only reads. On a mutable QJsonObject the same lookup could
    // insert the missing key and change the size checked below.
    const QJsonObject global = run.Json["GlobalInfos"].toObject();
    EXPECT_EQ(global["PrinterName"].toString(), "Quillory RV-218");
    // The model holds this prefix as five raw bytes; the JSON shows them as hexadecimal pairs
    // separated by blanks.
    EXPECT_EQ(global["ReturnPrefix"].toString(), "1B 1D 1E 05 03");
    EXPECT_EQ(global["InstructionGetValueClass"].toString(), "1B 1D 1E 05 03");
    EXPECT_EQ(global["TimeOutPage"].toInt(), 3500);
    EXPECT_TRUE(global["Section"].isArray());
    // A count of days from 1970 is still far below 40000, so this bound also tells the two
    // starting points apart.
    EXPECT_GT(global["LastDeepcleantime"].toDouble(), 40000.0);   // days since 1899
    EXPECT_EQ(global.size(), 32);

    const QJsonObject entries = run.Json["IndexItems"].toObject();
    // QJsonObject sorts its keys as text, so "100" comes before "99". The expected list has to
    // follow that order and not the numeric one.
    EXPECT_EQ(entries.keys(), (QStringList{"0", "100", "99"}));
    EXPECT_EQ(entries["99"].toObject()["Icon"].toString(), "99_MAINTENANCE");

    const QJsonObject pages = run.Json["Pages"].toObject();
    // The base list can be reached in the model through three page codes, but it is printed once,
    // under "1".
    EXPECT_EQ(pages.keys(), (QStringList{"0", "1", "128", "129", "191", "99"}));
    const QJsonArray base = pages["1"].toArray();
    ASSERT_EQ(base.size(), 14);
    const QJsonObject copyMode = base.at(6).toObject();
    EXPECT_EQ(copyMode["Name"].toString(), "CopyMode");
    EXPECT_EQ(copyMode["RuleValue"].toArray().first().toInt(), 0);
    EXPECT_EQ(copyMode["RuleTitle"].toArray().first().toString(), "1-part");
    EXPECT_EQ(copyMode["nRuleValueCount"].toInt(), 6);
    // The rule values are written as two parallel arrays, RuleValue and RuleTitle, directly in the
    // item and not as a nested object.
    EXPECT_FALSE(copyMode.contains("RuleValues"));
    EXPECT_EQ(copyMode.size(), 17);
}

TEST(SchemeCli, LanguageFromTheOptionOrTheEnvironment)
{
    // The option is accepted in lower case too.
    const TRun japanese = RunCli({Sample("IJ-700_Settings.Dat"), "--lang", "jp"});
    ASSERT_EQ(japanese.ExitCode, 0) << qPrintable(japanese.Err);
    EXPECT_EQ(japanese.Json["Pages"]["99"][0]["Title"].toString(), QString::fromUtf8("ヘッドクリーニング"));

    const TRun fromLocale = RunCli({Sample("IJ-700_Settings.Dat")}, "zh_TW.UTF-8");
    ASSERT_EQ(fromLocale.ExitCode, 0) << qPrintable(fromLocale.Err);
    EXPECT_EQ(fromLocale.Json["Pages"]["99"][0]["Title"].toString(), QString::fromUtf8("清潔列印頭"));

    // A language the file has no texts for is no error: the exit code stays 0 and the title is
    // empty instead of falling back to Chinese.
    const TRun onlyChinese = RunCli({Fixture("japanese-cn-only.Dat"), "--lang", "JP"});
    ASSERT_EQ(onlyChinese.ExitCode, 0);
    EXPECT_EQ(onlyChinese.Json["Pages"]["1"][0]["Title"].toString(), "");
}

TEST(SchemeCli, MenuOptionReadsTheItemsFromTheMenuFile)
{
    const TRun run = RunCli({Sample("RV-300_Settings.Dat"), "--menu", Sample("RV-300_Menu.Dat")});
    ASSERT_EQ(run.ExitCode, 0) << qPrintable(run.Err);
    EXPECT_EQ(run.Json["GlobalInfos"]["MenuVersion"].toInt(), 1);
    EXPECT_GE(run.Json["Pages"]["1"].toArray().size(), 8);
    EXPECT_EQ(run.Json["IndexItems"]["100"]["Icon"].toString(), "100_SETTINGS");

    // Without "--menu" the items are looked up in the settings file itself. This one lists no base
    // items, so the page is empty although the run with the menu file gives at least eight.
    const TRun alone = RunCli({Sample("RV-300_Settings.Dat")});
    EXPECT_EQ(alone.Json["Pages"]["1"].toArray().size(), 0);
}

TEST(SchemeCli, TrickyFiles)
{
    // The fixture writes its time-outs in hexadecimal; 500 is 0x1F4.
    const TRun hex = RunCli({Fixture("timeouts-hex.Dat")});
    EXPECT_EQ(hex.Json["GlobalInfos"]["TimeOutPage"].toInt(), 500);

    // Item numbers start at 1 and array positions at 0, so position 9 is item ten. The nine before
    // it keep their places with empty names.
    const TRun digits = RunCli({Fixture("single-digit-sections.Dat")});
    EXPECT_EQ(digits.Json["Pages"]["1"][0]["Name"].toString(), "");
    EXPECT_EQ(digits.Json["Pages"]["1"][9]["Name"].toString(), "Ten");

    const TRun ninetyNine = RunCli({Fixture("base-99-items.Dat")});
    EXPECT_EQ(ninetyNine.Json["IndexItems"]["99"]["Name"].toString(), "Item99");

    const TRun rules = RunCli({Fixture("worked-rules.Dat")});
    const QJsonArray mm = rules.Json["Pages"]["1"][5]["RuleTitle"].toArray();
    EXPECT_EQ(mm.at(2).toString(), "4\t ( 2.00mm )");
}

// The text is QJsonDocument's indented layout exactly, as scripts have
// always read it.
TEST(SchemeCli, OutputIsIndentedJson)
{
    // Covers plain text, Japanese text, the worked rules and empty titles.
    const QStringList runs[] = {{Sample("RV-218_Settings.Dat")},
                                {Sample("IJ-700_Settings.Dat"), "--lang", "JP"},
                                {Fixture("worked-rules.Dat")},
                                {Fixture("japanese-cn-only.Dat"), "--lang", "JP"}};
    for (const QStringList &arguments : runs) {
        const TRun run = RunCli(arguments);
        ASSERT_EQ(run.ExitCode, 0) << qPrintable(arguments.join(' '));
        // Parsing the output and writing it again gives the reference text, so every key must
        // already be in sorted order and every indent and line end must match.
        EXPECT_EQ(run.Out, QJsonDocument::fromJson(run.Out).toJson(QJsonDocument::Indented))
            << qPrintable(arguments.join(' '));
    }
}

// Items of 65,536-value ranges: every title is printed, yet the command
// holds one batch of them at a time, not the whole document.
TEST(SchemeCli, WideRangesArePrintedInFullWithBoundedMemory)
{
    constexpr int kItems = 8;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The eight items make 8 x 65,536 = 524,288 titles, enough for a document held in memory to
    // stand out clearly from a streamed one.
    QString scheme = QStringLiteral("[GlobalSettings]\r\nPrinterName=Wide\r\n[BaseSection]\r\nItemCount=%1\r\n").arg(kItems);
    // The number is padded to two digits, giving "BaseItem01" to "BaseItem08". The doubled
    // backslash puts a literal \r into the file, which separates the rule's keys while keeping the
    // rule on one line.
    for (int i = 1; i <= kItems; ++i)
        scheme += QStringLiteral("[BaseItem%1]\r\nName=W%1\r\nRuleType=SERIAL\r\nParameterCount=2\r\n"
                                 "Rule.EN=Min=-32767\\rMax=32768\\rStep=1\\rDisplayAdd=0\\rmmMultiply=0.5\\rTitle= dots\r\n")
                      .arg(i, 2, 10, QLatin1Char('0'));
    const QString schemeFile = folder.filePath("wide.Dat");
    const QString outFile = folder.filePath("wide.json");
    QFile file(schemeFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(scheme.toUtf8());
    // Closing flushes the buffered text; the command would otherwise read an incomplete file.
    file.close();

    QProcess process;
    // Output goes straight to a file, so the test does not collect it in QProcess's buffer as
    // RunCli would.
    process.setStandardOutputFile(outFile);
    process.start(testsupport::binPath("printer-settings-cli"), {"scheme", schemeFile, "--lang", "EN"});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
#if PS_MEMORY_BOUNDS
    // Holding the document would take well over 250 MB here; the streamed
    // output needs little more than the program itself.
    rusage usage{};
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, so this follows
    // waitForFinished. ru_maxrss is the peak of the largest such child, which includes commands
    // run by earlier tests in this process. The bound is 153,600 kB.
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 150 * 1024) << "peak resident kB of the command";
#endif

    QFile output(outFile);
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    const QByteArray text = output.readAll();
    const QJsonDocument document = QJsonDocument::fromJson(text);
    ASSERT_TRUE(document.isObject());
    EXPECT_EQ(text, document.toJson(QJsonDocument::Indented));
    const QJsonArray items = document["Pages"]["1"].toArray();
    ASSERT_EQ(items.size(), kItems);
    const QJsonObject last = items.last().toObject();
    EXPECT_EQ(last["Name"].toString(), QString("W%1").arg(kItems, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(last["nRuleValueCount"].toInt(), 65536);
    const QJsonArray titles = last["RuleTitle"].toArray();
    const QJsonArray values = last["RuleValue"].toArray();
    ASSERT_EQ(titles.size(), 65536);
    ASSERT_EQ(values.size(), 65536);
    // The length is the value times mmMultiply with two decimals: -32767 x 0.5 = -16383.50. The
    // blank at the start of "Title= dots" is kept and separates number and unit.
    EXPECT_EQ(titles.first().toString(), "-32767 dots\t ( -16383.50mm )");
    // Position 32767 holds -32767 + 32767 = 0, which pins the step of 1 across the middle of the
    // range and a zero without a minus sign.
    EXPECT_EQ(titles.at(32767).toString(), "0 dots\t ( 0.00mm )");
    EXPECT_EQ(titles.last().toString(), "32768 dots\t ( 16384.00mm )");
    EXPECT_EQ(values.first().toInt(), -32767);
    EXPECT_EQ(values.last().toInt(), 32768);
}

TEST(SchemeCli, RuleNoticesGoToStderrAndLoadingGoesOn)
{
    const TRun run = RunCli({Fixture("rule-notices.Dat")});
    EXPECT_EQ(run.ExitCode, 0);
    // The texts are compared letter by letter, spelling included, and in the order of the items.
    // Each notice takes one line with a fixed prefix.
    EXPECT_EQ(run.Err, "Rule parse error: while parseing Enum rule\"Trailing comma\"(2)Exception !\n"
                       "Rule parse error: while parseing Enum rule\"Bad value\"(0)Exception !\n");
    // An item with a faulty rule stays on its page.
    EXPECT_EQ(run.Json["Pages"]["1"].toArray().size(), 2);
}

TEST(SchemeCli, ExitCodes)
{
    // Code 3 means that a file was read but holds a serial rule that cannot be used. Nothing may
    // reach stdout in that case, so a reader never gets half a document.
    const TRun fatal = RunCli({Fixture("serial-step-zero.Dat")});
    EXPECT_EQ(fatal.ExitCode, 3);
    EXPECT_TRUE(fatal.Out.isEmpty());
    EXPECT_TRUE(fatal.Err.contains("Step is 0")) << qPrintable(fatal.Err);

    EXPECT_EQ(RunCli({Fixture("serial-missing-key.Dat")}).ExitCode, 3);
    // Code 2 covers files that cannot be found as well as wrong arguments: no file at all, an
    // unknown language or an unknown option.
    EXPECT_EQ(RunCli({Fixture("no-such-file.Dat")}).ExitCode, 2);
    EXPECT_EQ(RunCli({Sample("RV-300_Settings.Dat"), "--menu", Fixture("no-such-menu.Dat")}).ExitCode, 2);
    EXPECT_EQ(RunCli({}).ExitCode, 2);
    EXPECT_EQ(RunCli({Sample("RV-218_Settings.Dat"), "--lang", "DE"}).ExitCode, 2);
    EXPECT_EQ(RunCli({Sample("RV-218_Settings.Dat"), "--bogus"}).ExitCode, 2);
}

} // namespace
