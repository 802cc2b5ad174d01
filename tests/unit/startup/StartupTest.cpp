// SPDX-License-Identifier: Apache-2.0
// The start-up sequence against a spooler double: argument conversion, work
// files, scheme and menu choice, the menu download hook and every refusal.

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "app/startup/Startup.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/Spooler.h"
#include "platform/WorkFolder.h"
#include "scheme/SchemeOptions2.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs TStartup::RunCommonSteps with its surroundings replaced: the stub registers itself as the
// spooler, message boxes are recorded, and the services answer from fields of the fixture. A test
// sets those fields, calls Run, and then looks at the outcome, the boxes and the globals that
// start-up filled in. Apart from the strings, the fixture does not reset these globals, so values
// and files of one run are still there for the next. Some tests use this and run twice.
class TStubSpooler : public ISpooler
{
public:
    TStubSpooler() { SetSpooler(this); }
    ~TStubSpooler() override { SetSpooler(nullptr); }
    bool PrinterExists(const QString &name) override { return m_Exists && name == m_Name; }
    bool GetPrinterInfo(const QString &, TPrinterInfo &) override { return false; }
    int ActiveJobCount(const QString &, int) override { return m_Jobs; }
    bool SendRawJob(const QString &, const QString &, const QByteArray &) override { return false; }
    QString DriverDirectory() override { return {}; }

    // Has to equal the first argument given to Run, or the printer counts as missing.
    QString m_Name = "P1";
    bool m_Exists = true;
    int m_Jobs = 0;
};

struct TShownBox
{
    QString Caption;
    QString Text;
};

// Version 0 means that the scheme file holds the items itself. The same bytes also serve as the
// downloaded menu, and the tests recognise them by their two items.
constexpr const char *kMenuV0 =
    "[GlobalSettings]\r\nMenuVersion=0\r\n"
    "[BaseSection]\r\nItemCount=2\r\n"
    "[BaseItem01]\r\nName=A\r\nGetInstruction=20\r\nRuleType=ENUM\r\nRule.EN=0=OFF,1=ON\r\n"
    "[BaseItem02]\r\nName=B\r\nGetInstruction=21\r\n";

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGlobalStrings();
        // Answers at once, so no test waits for a user, and keeps the boxes in the order they
        // came.
        MessageBox::SetInterceptor([this](const MessageBox::Request &r) {
            m_Boxes.append({r.Caption, r.Text});
            return int(MessageBox::Ok);
        });
        // An empty m_SchemeFile plays the driver that has no scheme file; the caller's variable is
        // then left as it was.
        m_Services.SchemeFileFromDriver = [this](const QString &, QString &file) {
            if (m_SchemeFile.isEmpty())
                return false;
            file = m_SchemeFile;
            return true;
        };
        // Counts failed attempts too. The file goes to the base name that start-up derived from
        // the printer, so that name must be set before this is called. Success is reported only
        // when there were bytes to write.
        m_Services.DownloadMenu = [this] {
            ++m_Downloads;
            if (!m_DownloadedMenu.isEmpty())
                WriteFile(g_strPrinterFileBase + ".DAT", m_DownloadedMenu);
            return !m_DownloadedMenu.isEmpty();
        };
        m_Services.OtherMainViewRunning = [this] { return m_OtherRunning; };
    }
    // The interceptor refers to this fixture, so it has to be gone before the fixture is
    // destroyed.
    void TearDown() override { MessageBox::SetInterceptor({}); }

    // Setting m_SchemeFile also makes the driver hook succeed from now on; a test that never calls
    // this runs without a scheme.
    QString WriteScheme(const QByteArray &text)
    {
        m_SchemeFile = m_Dir.filePath("RV-218_Settings.Dat");
        WriteFile(m_SchemeFile, text);
        return m_SchemeFile;
    }
    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // A failed assertion leaves only this function; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    TStartup::TOutcome Run(const QStringList &args)
    {
        TStartup startup(m_Services);
        const auto outcome = startup.RunCommonSteps(args);
        // Copied out because the TStartup ends with this call, while the tests ask for the flag
        // afterwards.
        m_QuitRequested = startup.QuitRequested();
        return outcome;
    }

    QTemporaryDir m_Dir;
    TStubSpooler m_Spooler;
    TStartup::TServices m_Services;
    QList<TShownBox> m_Boxes;
    QString m_SchemeFile;
    QByteArray m_DownloadedMenu;
    int m_Downloads = 0;
    bool m_OtherRunning = false;
    bool m_QuitRequested = false;
};

TEST_F(StartupTest, ArgumentsGiveRunModeFromLowEightBitsAndZeroForText)
{
    struct Case { QStringList args; uint8_t mode; int index; };
    // 356 is 256 + 100 and therefore gives mode 100. An index that is no number becomes 0, a
    // negative one keeps its sign, and the fourth argument has no effect.
    const Case cases[] = {
        {{"P1"}, 100, 0},
        {{"P1", "356"}, 100, 0},
        {{"P1", "abc"}, 0, 0},
        {{"P1", "1", "3"}, 1, 3},
        {{"P1", "1", "x", "7"}, 1, 0},
        {{"P1", "99", "-2"}, 99, -2},
    };
    WriteScheme(kMenuV0);
    for (const Case &c : cases) {
        EXPECT_EQ(Run(c.args), TStartup::TOutcome::RunMode) << c.args.join(' ').toStdString();
        EXPECT_EQ(g_byRunMode, c.mode);
        EXPECT_EQ(g_byPage, c.mode);
        EXPECT_EQ(g_iItemIndex, c.index);
        EXPECT_EQ(g_strPrinterName, "P1");
    }
    EXPECT_TRUE(m_Boxes.isEmpty());
}

TEST_F(StartupTest, AnotherMainViewEndsAtOnceWithoutTouchingState)
{
    m_OtherRunning = true;
    // A marker that start-up would overwrite with P1 if it got as far as taking over the
    // arguments.
    g_strPrinterName = "unchanged";
    EXPECT_EQ(Run({"P1", "0"}), TStartup::TOutcome::EndProcess);
    EXPECT_EQ(g_strPrinterName, "unchanged");
    EXPECT_TRUE(m_Boxes.isEmpty());
}

TEST_F(StartupTest, NoArgumentSkipsFilesAndTriesTheEmptyPrinterName)
{
    // The empty name has to be known to the spooler, or start-up would ask to quit and the last
    // check would fail.
    m_Spooler.m_Name = "";
    EXPECT_EQ(Run({}), TStartup::TOutcome::RunMode);
    EXPECT_TRUE(g_strPrinterFileBase.isEmpty());
    EXPECT_EQ(g_byPage, 100);
    // With a printer name, a missing scheme leads to a download attempt; without one the step is
    // passed over and the run goes on.
    EXPECT_EQ(m_Downloads, 0);
    EXPECT_FALSE(m_QuitRequested);
}

TEST_F(StartupTest, MenuVersionZeroLoadsItemsFromTheSchemeFile)
{
    WriteScheme(kMenuV0);
    ASSERT_EQ(Run({"P1", "100"}), TStartup::TOutcome::RunMode);
    EXPECT_EQ(g_strMenuFile, m_SchemeFile);
    // The 2 is the ItemCount of BaseSection, asked for here under the page number that equals the
    // run mode.
    EXPECT_EQ(g_SchemeOptions->GetItemLength(100), 2);
    EXPECT_EQ(m_Downloads, 0);
    EXPECT_FALSE(g_bMenuDownloaded);
}

TEST_F(StartupTest, UnsupportedMenuVersionStopsWithItsNumber)
{
    WriteScheme("[GlobalSettings]\r\nMenuVersion=2\r\n");
    EXPECT_EQ(Run({"P1"}), TStartup::TOutcome::EndProcess);
    ASSERT_EQ(m_Boxes.size(), 1);
    // In the test's English environment; the other languages come from the
    // program's own table.
    EXPECT_EQ(m_Boxes[0].Text, QStringLiteral("Menus of version 2 are not supported by this program."));
}

TEST_F(StartupTest, MenuVersionOneUsesTheDownloadedFileAndDownloadsOnlyWhenMissing)
{
    // Has no items of its own, so the two items counted below can only come from the downloaded
    // menu.
    WriteScheme("[GlobalSettings]\r\nMenuVersion=1\r\n");
    m_DownloadedMenu = kMenuV0;
    ASSERT_EQ(Run({"P1"}), TStartup::TOutcome::RunMode);
    EXPECT_EQ(m_Downloads, 1);
    EXPECT_TRUE(g_bMenuDownloaded);
    EXPECT_EQ(g_strMenuFile, g_strPrinterFileBase + ".DAT");
    EXPECT_EQ(g_SchemeOptions->GetItemLength(1), 2);

    ASSERT_EQ(Run({"P1"}), TStartup::TOutcome::RunMode);   // file now there
    EXPECT_EQ(m_Downloads, 1);
    // The flag speaks of the latest run alone: it drops to false although the file in use was once
    // downloaded.
    EXPECT_FALSE(g_bMenuDownloaded);
}

TEST_F(StartupTest, MissingSchemeTriesTheDownloadThenRefusesWithReadPrinterFailRetry)
{
    // The driver offers no file and the download brings no bytes, so both sources fail.
    EXPECT_EQ(Run({"P1"}), TStartup::TOutcome::EndProcess);
    EXPECT_EQ(m_Downloads, 1);
    ASSERT_EQ(m_Boxes.size(), 1);
    EXPECT_EQ(m_Boxes[0].Caption, g_GlobalString.ErrorTitle);
    EXPECT_EQ(m_Boxes[0].Text, g_GlobalString.ReadPrinterFailRetry);
}

TEST_F(StartupTest, QueuedJobRefusesWithPrintQueueMessage)
{
    WriteScheme(kMenuV0);
    m_Spooler.m_Jobs = 1;
    EXPECT_EQ(Run({"P1", "1", "0"}), TStartup::TOutcome::EndProcess);
    ASSERT_EQ(m_Boxes.size(), 1);
    EXPECT_EQ(m_Boxes[0].Caption, g_GlobalString.HintTitle);
    EXPECT_EQ(m_Boxes[0].Text, g_GlobalString.mPrintQueue);
}

TEST_F(StartupTest, PrinterThatCannotBeOpenedQuitsSilently)
{
    WriteScheme(kMenuV0);
    m_Spooler.m_Exists = false;
    // The outcome does not tell of the failure; only the quit request does, and the run mode's
    // window then stays unshown.
    EXPECT_EQ(Run({"P1"}), TStartup::TOutcome::RunMode);
    EXPECT_TRUE(m_QuitRequested);
    EXPECT_TRUE(m_Boxes.isEmpty());
}

TEST_F(StartupTest, ReadStatisticsComeFromThePerPrinterIni)
{
    WriteScheme(kMenuV0);
    // This first run sets g_strPrinterIni, the file written to below; the second one reads the
    // values back.
    ASSERT_EQ(Run({"P1"}), TStartup::TOutcome::RunMode);
    TIniFile ini(g_strPrinterIni);
    ASSERT_TRUE(ini.WriteInteger("ReadPrinter", "Count", 7));
    // Last is stored as a number, and -1 has to be read as true.
    ASSERT_TRUE(ini.WriteInteger("ReadPrinter", "Last", -1));
    ASSERT_EQ(Run({"P1"}), TStartup::TOutcome::RunMode);
    EXPECT_EQ(g_iReadCount, 7);
    EXPECT_TRUE(g_bLastReadOK);
}

TEST_F(StartupTest, PrinterNamesNeverLeaveTheWorkFolder)
{
    WriteScheme(kMenuV0);
    QString folder;
    ASSERT_TRUE(WorkFolder::Prepare(folder));
    for (const QString name : {"../x", "a/b", ".hidden"}) {
        // The stub must know the odd name too, so that the printer itself is not what goes wrong.
        m_Spooler.m_Name = name;
        Run({name});
        // Resolves any "..", so a path that climbs out of the folder loses the folder's prefix and
        // fails the next check.
        const QString base = QDir::cleanPath(g_strPrinterFileBase);
        // The slash keeps a sibling folder whose name merely begins the same from passing.
        EXPECT_TRUE(base.startsWith(QDir::cleanPath(folder) + "/")) << base.toStdString();
        // The 1 skips that slash; what remains must be a bare file name without a further folder
        // level.
        EXPECT_FALSE(base.mid(QDir::cleanPath(folder).size() + 1).contains('/'));
    }
}

TEST_F(StartupTest, FatalRuleErrorEndsWithAnErrorMessage)
{
    // The step is the error: counting from 0 in steps of 0 never reaches 3.
    WriteScheme("[GlobalSettings]\r\nMenuVersion=0\r\n[BaseSection]\r\nItemCount=1\r\n"
                "[BaseItem01]\r\nRuleType=SERIAL\r\nRule.EN=Min=0,Max=3,Step=0,DisplayAdd=0\r\n");
    EXPECT_EQ(Run({"P1"}), TStartup::TOutcome::EndProcess);
    ASSERT_FALSE(m_Boxes.isEmpty());
    // Other boxes may come first; the one that ends the program has to carry the error title.
    EXPECT_EQ(m_Boxes.last().Caption, g_GlobalString.ErrorTitle);
}

} // namespace
