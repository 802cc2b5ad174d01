// SPDX-License-Identifier: Apache-2.0
// "printer-settings-cli values" against emulated printer queues: one line
// per item of the page, "-" for items the printer did not report, exit 1
// when the page cannot be read.

#include "tests/integration/EmulatedQueue.h"

#include "scheme/SchemeOptions2.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class ValuesCli : public TEmulatedQueuesTest
{
protected:
    void SetUp() override
    {
        TEmulatedQueuesTest::SetUp();
        if (IsSkipped())
            return;
        const QString path = testsupport::sourcePath("resources/drivers/3/RV-218_Settings.Dat");
        m_Scheme.LoadFromFile(path);
        m_Scheme.LoadPrinterMenu(path);
    }

    TProgramRun Values(const QStringList &arguments)
    {
        return m_Queues.RunTool(QStringLiteral("printer-settings-cli"),
                                QStringList{QStringLiteral("values")} + arguments);
    }

    // "index TAB GetInstruction TAB value TAB title" for the default value;
    // a title's own tabs and line breaks are blanks.
    QString DefaultLine(uint8_t page, int index) const
    {
        TSettingItem item;
        m_Scheme.GetItem(page, index, item);
        return QStringLiteral("%1\t%2\t%3\t%4")
            .arg(index)
            .arg(item.GetInstruction)
            .arg(item.ValueDefault)
            .arg(m_Scheme.GetTitleFromValue(page, index, item.ValueDefault)
                     .replace(QLatin1Char('\t'), QLatin1Char(' '))
                     .simplified());
    }

    TSchemeOptions2 m_Scheme;
};

QStringList Lines(const QString &output)
{
    QStringList lines = output.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST_F(ValuesCli, OneLinePerItemOfThePage)
{
    const QString queue = m_Queues.Start("cli", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    for (const uint8_t page : {PageCode::Base, PageCode::Advance}) {
        const TProgramRun run =
            page == PageCode::Base ? Values({queue}) : Values({queue, "--page", QString::number(page)});
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, 0) << qPrintable(run.StandardError);
        const QStringList lines = Lines(run.StandardOutput);
        ASSERT_EQ(lines.size(), m_Scheme.GetItemLength(page)) << "page " << int(page);
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines.at(i), DefaultLine(page, i)) << "page " << int(page);
    }
}

TEST_F(ValuesCli, AnAnswerCutShortIsAFailedReadNotValues)
{
    // The reply is cut after its first records: not an answer to the page
    // get, so no value of it is printed and the command fails.
    const QString queue = m_Queues.Start("cut", "RV-218", {"--fault", "truncate=20"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun run = Values({queue});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 1) << qPrintable(run.StandardError);
    EXPECT_TRUE(run.StandardOutput.isEmpty()) << qPrintable(run.StandardOutput);
    EXPECT_TRUE(run.StandardError.contains("did not answer")) << qPrintable(run.StandardError);
}

TEST_F(ValuesCli, FailuresExitWithOne)
{
    const QString silent = m_Queues.Start("silent", "RV-218", {"--fault", "no-reply"});
    ASSERT_FALSE(silent.isEmpty()) << qPrintable(m_Queues.LastError());
    struct Case
    {
        const char *what;
        QStringList arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"printer does not answer", {silent}, 1},
        {"unknown printer", {"no-such-queue-here"}, 1},
        {"page without items", {silent, "--page", "7"}, 1},
        {"no printer", {}, 2},
        {"page not a number", {silent, "--page", "x"}, 2},
        {"page beyond a byte", {silent, "--page", "256"}, 2},
    };
    for (const Case &c : cases) {
        const TProgramRun run = Values(c.arguments);
        ASSERT_TRUE(run.Finished) << c.what;
        EXPECT_EQ(run.ExitCode, c.exitCode) << c.what;
        EXPECT_TRUE(run.StandardOutput.isEmpty()) << c.what;
        EXPECT_FALSE(run.StandardError.isEmpty()) << c.what;
    }
}
