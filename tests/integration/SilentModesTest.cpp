// SPDX-License-Identifier: Apache-2.0
// printer-settings itself in run modes 101 (values export) and 102 (menu
// refresh), and a first normal start of a printer that carries its menu,
// against emulated printer queues on the private CUPS server. The program
// runs without a display: message boxes then go to its error output.

#include "tests/integration/EmulatedQueue.h"

#include "base/GlobalString.h"
#include "platform/Codepage.h"
#include "platform/IniFile.h"
#include "scheme/SchemeOptions2.h"
#include "scheme/ValuesExport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

// Both constants are spaced hex text, the form in which the queue helper lists what a printer
// received. This one goes to CountReceived, which the tests use to tell a menu download from a
// start that uses the saved menu.
const QString kMenuQuery = QStringLiteral("1B 1D 1E 06 03 1B 1D 1F");
// Matched as a prefix through CountStartingWith, so the bytes after it may differ without changing
// the count.
const QString kModelQueryStart = QStringLiteral("1B 1D 1E 04 0F 08");

// Returns raw bytes, so comparisons with a saved menu are byte for byte. A file that cannot be
// opened gives an empty array, not a test failure at this point.
QByteArray SampleFile(const QString &name)
{
    QFile file(testsupport::sourcePath("resources/drivers/3/" + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int CountStartingWith(const QStringList &lines, const QString &start)
{
    int count = 0;
    for (const QString &line : lines)
        count += line.startsWith(start) ? 1 : 0;
    return count;
}

// The export lines the printer's default values give, from the sample scheme.
QStringList ExpectedExportItemLines(const QString &schemeName)
{
    TSchemeOptions2 scheme;
    const QString path = testsupport::sourcePath("resources/drivers/3/" + schemeName);
    scheme.LoadFromFile(path);
    // The same file is loaded twice because the sample scheme carries its own menu; the titles are
    // looked up after both loads.
    scheme.LoadPrinterMenu(path);
    QStringList lines;
    for (int i = 0; i < scheme.GetItemLength(PageCode::BaseExport); ++i) {
        TSettingItem item;
        scheme.GetItem(PageCode::BaseExport, i, item);
        // The title belongs to the item's default value, so the lines match a printer whose
        // settings nobody has changed. ItemLine also serves as the formatter here: value 0 titled
        // OFF at index 0 becomes "0 = Current :OFF".
        const ValuesExport::TExportItem exported{
            item.ValueDefault, scheme.GetTitleFromValue(PageCode::BaseExport, i, item.ValueDefault)};
        lines << ValuesExport::ItemLine(i, exported, g_GlobalString.CurrentValue);
    }
    return lines;
}

class SilentModes : public TEmulatedQueuesTest
{
protected:
    QStringList ExportLines(const QString &queue) const
    {
        const QByteArray bytes = m_Queues.ReadWorkFile(queue);
        QStringList lines;
        for (const QByteArray &line : bytes.split('\n'))
            lines << Codepage::DecodeAnsi(line);
        return lines;
    }
};

} // namespace

TEST_F(SilentModes, ExportWritesEveryBaseItemWithItsTitle)
{
    const QString queue = m_Queues.Start("export", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun run = m_Queues.RunProgram({queue, "101"});
    // Checked before the exit code and the output, which mean nothing for a run that did not end
    // by itself.
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.StandardError.isEmpty()) << qPrintable(run.StandardError);

    const QByteArray bytes = m_Queues.ReadWorkFile(queue);
    ASSERT_FALSE(bytes.isEmpty());
    // The time differs from run to run, so the check stops at the fixed text before it.
    EXPECT_TRUE(bytes.startsWith("[CurrentValues]\r\nTime = "));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));   // every line ends with CR LF

    const QStringList expected = ExpectedExportItemLines("RV-218_Settings.Dat");
    // A sample that failed to load would give no expected lines, and the loop below would then
    // check nothing; the fixed count rules that out.
    ASSERT_EQ(expected.size(), 14);
    const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // Two lines come before the items, the section name and the time, and the split leaves one
    // empty string after the last CR LF: 2 + 14 + 1 = 17.
    ASSERT_EQ(lines.size(), 2 + expected.size() + 1);
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines.at(2 + i), expected.at(i));
        EXPECT_GT(lines.at(2 + i).size(), QStringLiteral("%1 = Current :").arg(i).size())
            << "item " << i << " has no title";
    }
}

TEST_F(SilentModes, ExportReadsTheQueuesOwnPrinter)
{
    // The other printer's virtual device sorts first: it is USB printer 0.
    const QString other = m_Queues.Start("aaa-other", "IJ-700");
    const QString queue = m_Queues.Start("zzz-export", "RV-218");
    ASSERT_FALSE(other.isEmpty() || queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun run = m_Queues.RunProgram({queue, "101"});
    ASSERT_TRUE(run.Finished);
    const QStringList lines = QString::fromLatin1(m_Queues.ReadWorkFile(queue)).split("\r\n");
    // Skips the section name and the time. A short file gives a shorter list, which fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(lines.mid(2, 14), ExpectedExportItemLines("RV-218_Settings.Dat"));
    // Correct values alone would not show that the other printer was left alone; its log must be
    // empty as well.
    EXPECT_EQ(m_Queues.Received(other).size(), 0);
}

// Where nobody can see a window the export loads no window system: no
// platform plugin is loaded (the loader's report, LD_DEBUG=libs), with no
// display as on Qt's offscreen platform.
TEST_F(SilentModes, ExportWithoutDisplayLoadsNoPlatformPlugin)
{
    const QString queue = m_Queues.Start("headless", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    for (const char *platform : {"", "offscreen"}) {
        SCOPED_TRACE(platform);
        // Removes the export of the round before, so the existence check below proves that this
        // round wrote the file.
        QFile::remove(m_Queues.WorkFolder() + queue);
        QProcessEnvironment env = m_Queues.ProgramEnvironment();
        // The loader writes its report to standard error, so unlike in the other export tests that
        // stream cannot be expected to be empty here.
        env.insert("LD_DEBUG", "libs");
        if (*platform)
            env.insert("QT_QPA_PLATFORM", platform);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(testsupport::binPath("printer-settings"), {queue, "101"});
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(QFileInfo::exists(m_Queues.WorkFolder() + queue));
        const QString loaderLog = QString::fromLocal8Bit(program.readAllStandardError());
        // Guards the check after it: without a report the plugin path would be missing too, and
        // the test would pass without having observed anything. With Qt 6 the name sought is
        // libQt6Core.so.
        ASSERT_TRUE(loaderLog.contains(QStringLiteral("libQt%1Core.so").arg(QT_VERSION_MAJOR)))
            << "no loader report: " << qPrintable(loaderLog.left(400));
        EXPECT_FALSE(loaderLog.contains("plugins/platforms/")) << "a platform plugin was loaded";
    }
}

TEST_F(SilentModes, ExportOfAnOffLinePrinterRemovesTheOldFile)
{
    const QString queue = m_Queues.Start("offline", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    // The first run, with the queue still enabled, creates the file. Without it the later absence
    // would show only that nothing was written, not that an old export was removed.
    ASSERT_TRUE(m_Queues.RunProgram({queue, "101"}).Finished);
    ASSERT_TRUE(QFileInfo::exists(m_Queues.WorkFolder() + queue));

    // execute returns the command's exit code, or a negative number if it could not be started or
    // crashed, so 0 means the queue really is disabled.
    ASSERT_EQ(QProcess::execute("cupsdisable", {queue}), 0);
    const TProgramRun run = m_Queues.RunProgram({queue, "101"});
    ASSERT_TRUE(run.Finished);
    EXPECT_NE(run.ExitCode, 0);   // no export written: scripts can tell
    EXPECT_FALSE(QFileInfo::exists(m_Queues.WorkFolder() + queue));
    EXPECT_TRUE(run.StandardError.isEmpty()) << qPrintable(run.StandardError);
}

TEST_F(SilentModes, MenuRefreshSavesThePrintersMenu)
{
    const QString queue = m_Queues.Start("menu", "RV-300");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun first = m_Queues.RunProgram({queue, "102"});
    ASSERT_TRUE(first.Finished);
    EXPECT_EQ(first.ExitCode, 0);
    EXPECT_TRUE(first.StandardError.isEmpty()) << qPrintable(first.StandardError);
    EXPECT_EQ(m_Queues.ReadWorkFile(queue + ".DAT"), SampleFile("RV-300_Menu.Dat"));
    // The empty default makes a missing file or entry fail the comparison.
    EXPECT_EQ(TIniFile(m_Queues.WorkFolder() + queue + ".ini")
                  .ReadString("PrinterInfo", "PrinterName", QString()),
              QStringLiteral("RV-300"));
    // Missing at start: downloaded once (step 9), not again for the mode.
    EXPECT_EQ(m_Queues.CountReceived(queue, kMenuQuery), 1);

    // With the menu file there, the refresh downloads it again.
    const TProgramRun second = m_Queues.RunProgram({queue, "102"});
    ASSERT_TRUE(second.Finished);
    // The log runs on across program runs: one query from the first run and one from this refresh.
    EXPECT_EQ(m_Queues.CountReceived(queue, kMenuQuery), 2);
    EXPECT_EQ(m_Queues.ReadWorkFile(queue + ".DAT"), SampleFile("RV-300_Menu.Dat"));
}

TEST_F(SilentModes, MenuRefreshOfAPrinterWithoutOwnMenuDoesNothing)
{
    const QString queue = m_Queues.Start("nomenu", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun run = m_Queues.RunProgram({queue, "102"});
    ASSERT_TRUE(run.Finished);
    EXPECT_NE(run.ExitCode, 0);   // no menu to save
    EXPECT_TRUE(run.StandardError.isEmpty()) << qPrintable(run.StandardError);
    // Not even a model query goes out, so the mode gives up before any exchange with the printer.
    EXPECT_TRUE(m_Queues.Received(queue).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_Queues.WorkFolder() + queue + ".DAT"));
}

TEST_F(SilentModes, MenuSentAfterItsLengthIsSavedToo)
{
    const QString queue = m_Queues.Start("split", "RV-300", {"--fault", "menu-split"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun run = m_Queues.RunProgram({queue, "102"});
    ASSERT_TRUE(run.Finished);
    // The whole file is compared, so a menu saved after its first part alone would fail.
    EXPECT_EQ(m_Queues.ReadWorkFile(queue + ".DAT"), SampleFile("RV-300_Menu.Dat"))
        << qPrintable(run.StandardError);
}

TEST_F(SilentModes, LongModelNameIsCutTo32Characters)
{
    const QString model40 = QStringLiteral("RV-300-ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456");
    // 7 characters up to the second hyphen, 26 letters and 7 digits make 40. The first 32
    // therefore end at the letter Y, which is what the INI entry must hold.
    ASSERT_EQ(model40.size(), 40);
    // The model query answers the long name; the device ID names the RV-300,
    // so the queue's scheme is the printer's model.
    const QString queue = m_Queues.Start("model", "RV-300", {"--model", model40, "--device-model", "RV-300"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    ASSERT_TRUE(m_Queues.RunProgram({queue, "102"}).Finished);
    EXPECT_EQ(TIniFile(m_Queues.WorkFolder() + queue + ".ini")
                  .ReadString("PrinterInfo", "PrinterName", QString()),
              model40.left(32));
    EXPECT_EQ(m_Queues.ReadWorkFile(queue + ".DAT"), SampleFile("RV-300_Menu.Dat"));
}

TEST_F(SilentModes, BrokenMenuLeavesNoFileAndAnErrorBox)
{
    struct Case
    {
        const char *fault;
        // Tells how far the exchange gets: with bad-crc the run stops after the model query, while
        // the other faults let the menu query go out.
        bool menuQuerySent;
        // Selects the expected text: the unpacking message, or the general one for a failed read.
        bool unpackError;
    };
    const Case cases[] = {
        {"bad-crc", false, false},
        {"zero-length", true, false},
        {"huge-size", true, false},
        {"truncate=40", true, false},
        {"bad-zlib", true, true},
    };
    for (const Case &c : cases) {
        const QString queue = m_Queues.Start("fault", "RV-300", {"--fault", c.fault});
        ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
        const TProgramRun run = m_Queues.RunProgram({queue, "102"});
        ASSERT_TRUE(run.Finished) << c.fault;
        EXPECT_NE(run.ExitCode, 0) << c.fault;
        EXPECT_FALSE(QFileInfo::exists(m_Queues.WorkFolder() + queue + ".DAT")) << c.fault;
        // Exactly one query also shows that a failed read is not repeated by itself.
        EXPECT_EQ(CountStartingWith(m_Queues.Received(queue), kModelQueryStart), 1) << c.fault;
        EXPECT_EQ(m_Queues.CountReceived(queue, kMenuQuery), c.menuQuerySent ? 1 : 0) << c.fault;
        const QString errorBox = g_GlobalString.ErrorTitle + ": ";
        // Exactly one box: no read of a window made only to own it warns first.
        EXPECT_EQ(run.StandardError.count(QStringLiteral("printer-settings: ")), 1)
            << c.fault << ": " << qPrintable(run.StandardError);
        // The general text contains line breaks, but a box is written to the error output on one
        // line, so they are replaced by blanks in a copy before the search.
        if (c.unpackError)
            EXPECT_TRUE(run.StandardError.contains(errorBox + "The menu received from the printer "
                                                              "cannot be unpacked"))
                << c.fault << ": " << qPrintable(run.StandardError);
        else
            EXPECT_TRUE(run.StandardError.contains(
                errorBox + QString(g_GlobalString.ReadPrinterFailRetry).replace("\r\n", " ")))
                << c.fault << ": " << qPrintable(run.StandardError);
        // The next round starts its printer under the same name with another fault, and its counts
        // must begin at zero.
        m_Queues.Stop(queue);
    }
}

TEST_F(SilentModes, FirstNormalStartDownloadsTheMenuOnce)
{
    const QString queue = m_Queues.Start("normal", "RV-300");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const QString pageGet = QStringLiteral("1B 1D 1E 05 03");

    // The first start finds no menu file and downloads it; the second must use the saved one.
    for (int start = 1; start <= 2; ++start) {
        QProcess program;
        QProcessEnvironment env = m_Queues.ProgramEnvironment();
        // A normal start opens its main view, so it needs a platform plugin, and this one works
        // without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(testsupport::binPath("printer-settings"), {queue, "0"});
        ASSERT_TRUE(program.waitForStarted(10000));
        // The main view reads its page once start-up is through.
        const int pageReadsBefore = CountStartingWith(m_Queues.Received(queue), pageGet);
        // The log still holds the page reads of the first start, so the second waits for the count
        // to rise above its own baseline. A timeout is an EXPECT failure, so the program is still
        // terminated below.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return CountStartingWith(m_Queues.Received(queue), pageGet) > pageReadsBefore; },
            30000))
            << "start " << start;
        // In this mode the program stays open until it is told to quit.
        program.terminate();
        program.waitForFinished(5000);
        // The total stays 1 after both rounds, which shows that the second start sent no menu
        // query.
        EXPECT_EQ(m_Queues.CountReceived(queue, kMenuQuery), 1) << "start " << start;
        EXPECT_EQ(m_Queues.ReadWorkFile(queue + ".DAT"), SampleFile("RV-300_Menu.Dat"));
    }
}
