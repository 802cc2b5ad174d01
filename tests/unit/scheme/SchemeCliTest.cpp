// "printer-settings-cli scheme": the JSON it prints, its notices on stderr
// and its exit codes.

#include "tests/support/TestEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct TRun
{
    int ExitCode = -1;
    QByteArray Out;
    QString Err;
    QJsonObject Json;
};

TRun RunCli(const QStringList &arguments, const QByteArray &lang = "en_US.UTF-8")
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", QString::fromLatin1(lang));
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    process.setProcessEnvironment(env);
    process.start(testsupport::binPath("printer-settings-cli"), QStringList{"scheme"} + arguments);
    TRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.ExitCode = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = QString::fromUtf8(process.readAllStandardError());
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

    const QJsonObject global = run.Json["GlobalInfos"].toObject();
    EXPECT_EQ(global["PrinterName"].toString(), "Quillory RV-218");
    EXPECT_EQ(global["ReturnPrefix"].toString(), "1B 1D 1E 05 03");
    EXPECT_EQ(global["InstructionGetValueClass"].toString(), "1B 1D 1E 05 03");
    EXPECT_EQ(global["TimeOutPage"].toInt(), 3500);
    EXPECT_TRUE(global["Section"].isArray());
    EXPECT_GT(global["LastDeepcleantime"].toDouble(), 40000.0);   // days since 1899
    EXPECT_EQ(global.size(), 32);

    const QJsonObject entries = run.Json["IndexItems"].toObject();
    EXPECT_EQ(entries.keys(), (QStringList{"0", "100", "99"}));
    EXPECT_EQ(entries["99"].toObject()["Icon"].toString(), "99_MAINTENANCE");

    const QJsonObject pages = run.Json["Pages"].toObject();
    EXPECT_EQ(pages.keys(), (QStringList{"0", "1", "128", "129", "191", "99"}));
    const QJsonArray base = pages["1"].toArray();
    ASSERT_EQ(base.size(), 14);
    const QJsonObject copyMode = base.at(6).toObject();
    EXPECT_EQ(copyMode["Name"].toString(), "CopyMode");
    EXPECT_EQ(copyMode["RuleValue"].toArray().first().toInt(), 0);
    EXPECT_EQ(copyMode["RuleTitle"].toArray().first().toString(), "1-part");
    EXPECT_EQ(copyMode["nRuleValueCount"].toInt(), 6);
    EXPECT_FALSE(copyMode.contains("RuleValues"));
    EXPECT_EQ(copyMode.size(), 17);
}

TEST(SchemeCli, LanguageFromTheOptionOrTheEnvironment)
{
    const TRun japanese = RunCli({Sample("IJ-700_Settings.Dat"), "--lang", "jp"});
    ASSERT_EQ(japanese.ExitCode, 0) << qPrintable(japanese.Err);
    EXPECT_EQ(japanese.Json["Pages"]["99"][0]["Title"].toString(), QString::fromUtf8("ヘッドクリーニング"));

    const TRun fromLocale = RunCli({Sample("IJ-700_Settings.Dat")}, "zh_TW.UTF-8");
    ASSERT_EQ(fromLocale.ExitCode, 0) << qPrintable(fromLocale.Err);
    EXPECT_EQ(fromLocale.Json["Pages"]["99"][0]["Title"].toString(), QString::fromUtf8("清潔列印頭"));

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

    const TRun alone = RunCli({Sample("RV-300_Settings.Dat")});
    EXPECT_EQ(alone.Json["Pages"]["1"].toArray().size(), 0);
}

TEST(SchemeCli, TrickyFiles)
{
    const TRun hex = RunCli({Fixture("timeouts-hex.Dat")});
    EXPECT_EQ(hex.Json["GlobalInfos"]["TimeOutPage"].toInt(), 500);

    const TRun digits = RunCli({Fixture("single-digit-sections.Dat")});
    EXPECT_EQ(digits.Json["Pages"]["1"][0]["Name"].toString(), "");
    EXPECT_EQ(digits.Json["Pages"]["1"][9]["Name"].toString(), "Ten");

    const TRun ninetyNine = RunCli({Fixture("base-99-items.Dat")});
    EXPECT_EQ(ninetyNine.Json["IndexItems"]["99"]["Name"].toString(), "Item99");

    const TRun rules = RunCli({Fixture("worked-rules.Dat")});
    const QJsonArray mm = rules.Json["Pages"]["1"][5]["RuleTitle"].toArray();
    EXPECT_EQ(mm.at(2).toString(), "4\t ( 2.00mm )");
}

TEST(SchemeCli, RuleNoticesGoToStderrAndLoadingGoesOn)
{
    const TRun run = RunCli({Fixture("rule-notices.Dat")});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Err, "Rule parse error: while parseing Enum rule\"Trailing comma\"(2)Exception !\n"
                       "Rule parse error: while parseing Enum rule\"Bad value\"(0)Exception !\n");
    EXPECT_EQ(run.Json["Pages"]["1"].toArray().size(), 2);
}

TEST(SchemeCli, ExitCodes)
{
    const TRun fatal = RunCli({Fixture("serial-step-zero.Dat")});
    EXPECT_EQ(fatal.ExitCode, 3);
    EXPECT_TRUE(fatal.Out.isEmpty());
    EXPECT_TRUE(fatal.Err.contains("Step is 0")) << qPrintable(fatal.Err);

    EXPECT_EQ(RunCli({Fixture("serial-missing-key.Dat")}).ExitCode, 3);
    EXPECT_EQ(RunCli({Fixture("no-such-file.Dat")}).ExitCode, 2);
    EXPECT_EQ(RunCli({Sample("RV-300_Settings.Dat"), "--menu", Fixture("no-such-menu.Dat")}).ExitCode, 2);
    EXPECT_EQ(RunCli({}).ExitCode, 2);
    EXPECT_EQ(RunCli({Sample("RV-218_Settings.Dat"), "--lang", "DE"}).ExitCode, 2);
    EXPECT_EQ(RunCli({Sample("RV-218_Settings.Dat"), "--bogus"}).ExitCode, 2);
}

} // namespace
