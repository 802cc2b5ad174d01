// SPDX-License-Identifier: Apache-2.0
// printer-settings-cli get, set, backup, restore and diff against emulated
// printer queues; the emulator's log (every byte it received) and its saved
// state are the witnesses.

#include "tests/integration/EmulatedQueue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives the command line tool against emulated printers and checks a command by its exit code and
// output, by the transfers the printer logged and by the values it saved. Tests that care about
// traffic note the length of the log first and look only at what came after. The frames below are
// written as the log shows them, in hex with spaces: a write is kEnter, one set frame per item and
// kSave in a single transfer, while a read starts with kGetOpening.
const QString kEnter = QStringLiteral("1B 1D 1E 05 01 1B 1D 1F");
const QString kSave = QStringLiteral("1B 1D 1E 05 02 1B 1D 1F");
// Left open at the end because what is read follows it: " 01 54 1B 1D 1F" completes the read of
// the single item 54.
const QString kGetOpening = QStringLiteral("1B 1D 1E 05 03");

QStringList Lines(const QString &output)
{
    QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

class ScriptingCli : public TEmulatedQueuesTest
{
protected:
    TProgramRun Cli(const QStringList &arguments)
    {
        return m_Queues.RunTool(QStringLiteral("printer-settings-cli"), arguments);
    }

    // Runs the command and expects its exit code.
    TProgramRun Expect(int exitCode, const QStringList &arguments)
    {
        const TProgramRun run = Cli(arguments);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value: after a
        // wrong exit code the test goes on with the run it got.
        EXPECT_TRUE(run.Finished) << qPrintable(arguments.join(' '));
        EXPECT_EQ(run.ExitCode, exitCode)
            << qPrintable(arguments.join(' ')) << "\n" << qPrintable(run.StandardError);
        return run;
    }

    // What the printer received after the first `from` transfers.
    QStringList ReceivedSince(const QString &queue, qsizetype from) const
    {
        return m_Queues.Received(queue).mid(from);
    }

    QString File(const QString &name) const { return m_Files.filePath(name); }

    // googletest builds a new fixture for each test, so a test starts with an empty folder, which
    // is removed with the fixture.
    QTemporaryDir m_Files;
};

} // namespace

TEST_F(ScriptingCli, GetAndSetByNumberAndByTitle)
{
    const QString queue = m_Queues.Start("item", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    // Base item 4 is PrintSpeed (id 54): 0 High speed, 1 Normal, 2 Quiet.
    EXPECT_EQ(Expect(0, {"get", queue, "4"}).StandardOutput, "value=1 title=Normal\n");

    const qsizetype before = m_Queues.Received(queue).size();
    // Titles match whatever their case; the answer shows the title as the scheme spells it.
    EXPECT_EQ(Expect(0, {"set", queue, "4", "HIGH speed"}).StandardOutput,
              "value=0 title=High speed\n");
    // The item dialog's write: enter, set and save in one transfer, then the
    // single-item read-back.
    EXPECT_EQ(ReceivedSince(queue, before),
              QStringList({kEnter + " 1B 1D 1E 03 54 00 1B 1D 1F " + kSave,
                           kGetOpening + " 01 54 1B 1D 1F"}));
    // The state is kept by the item's id, 54, not by its number 4, and as hex bytes.
    EXPECT_EQ(m_Queues.State(queue).value("value.54"), "00");

    EXPECT_EQ(Expect(0, {"set", queue, "4", "2"}).StandardOutput, "value=2 title=Quiet\n");
    EXPECT_EQ(m_Queues.State(queue).value("value.54"), "02");
    EXPECT_EQ(Expect(0, {"get", queue, "4"}).StandardOutput, "value=2 title=Quiet\n");

    // A two-byte item on another page, by its title without the millimetres.
    EXPECT_EQ(Expect(0, {"set", queue, "0", "-5/60 inch", "--page", "191"}).StandardOutput,
              "value=-5 title=-5/60 inch ( -2.12mm )\n");
    // Two bytes, low one first: 0x8005, where the top bit carries the minus and the rest the 5.
    // Two's complement would give FB FF.
    EXPECT_EQ(m_Queues.State(queue).value("value.4B"), "05 80");
}

TEST_F(ScriptingCli, SetRefusesWhatItCannotConfirm)
{
    const QString queue = m_Queues.Start("refuse", "RV-218");
    const QString silent = m_Queues.Start("silent", "RV-218", {"--fault", "no-reply"});
    ASSERT_FALSE(queue.isEmpty() || silent.isEmpty()) << qPrintable(m_Queues.LastError());
    const qsizetype before = m_Queues.Received(queue).size();
    struct Case
    {
        const char *what;
        QStringList arguments;
        int exitCode;
    };
    // Status 2 is for a request that the scheme or the syntax rules out, 1 for a queue that does
    // not exist.
    const Case refusals[] = {
        {"value not among the item's", {"set", queue, "4", "7"}, 2},
        {"unknown title", {"set", queue, "4", "Fast"}, 2},
        {"no such item", {"set", queue, "14", "0"}, 2},
        {"page without items", {"get", queue, "0", "--page", "7"}, 2},
        {"missing value", {"set", queue, "4"}, 2},
        {"unknown queue", {"get", "no-such-queue-here", "0"}, 1},
    };
    for (const Case &c : refusals) {
        const TProgramRun run = Cli(c.arguments);
        EXPECT_EQ(run.ExitCode, c.exitCode) << c.what;
        EXPECT_TRUE(run.StandardOutput.isEmpty()) << c.what;
        EXPECT_FALSE(run.StandardError.isEmpty()) << c.what;
    }
    // Counts reads as well as writes: a refusal comes before the printer is asked anything.
    EXPECT_EQ(m_Queues.Received(queue).size(), before) << "nothing may be sent";

    // The printer takes the frame but never answers: not confirmed, so the
    // value may or may not be in place (incomplete).
    const TProgramRun run = Expect(3, {"set", silent, "4", "0"});
    EXPECT_TRUE(run.StandardError.contains("read-back")) << qPrintable(run.StandardError);
    // Sent exactly once: a missing answer must not make the tool repeat the write.
    EXPECT_EQ(m_Queues.CountReceived(silent, kEnter + " 1B 1D 1E 03 54 00 1B 1D 1F " + kSave), 1);
    // A read without an answer is a plain failure, 1; the 3 above is for a write whose outcome is
    // unknown.
    Expect(1, {"get", silent, "4"});
}

TEST_F(ScriptingCli, RestoreBringsBackExactlyTheChangedValues)
{
    const QString queue = m_Queues.Start("restore", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    Expect(0, {"backup", queue, "-o", File("backup.json")});

    QFile file(File("backup.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(root.value("format").toString(), "printer-settings-backup");
    EXPECT_EQ(root.value("version").toInt(), 1);
    EXPECT_EQ(root.value("queue").toString(), queue);
    EXPECT_EQ(root.value("model").toObject().value("PrinterName").toString(), "Quillory RV-218");
    QStringList pages;
    for (const QJsonValue &page : root.value("pages").toArray())
        pages << QString::number(page.toObject().value("page").toInt());
    EXPECT_EQ(pages, QStringList({"100", "0", "128", "129", "191"}));

    // Three changes: two on the base page, one on sub-group 1.
    Expect(0, {"set", queue, "0", "1/8 inch"});
    Expect(0, {"set", queue, "5", "Unidirectional"});
    Expect(0, {"set", queue, "0", "2400", "--page", "128"});
    // Proves that the change landed; otherwise the "00" after the restore would show nothing.
    EXPECT_EQ(m_Queues.State(queue).value("value.50"), "01");

    const qsizetype before = m_Queues.Received(queue).size();
    const TProgramRun run = Expect(0, {"restore", queue, File("backup.json")});
    QStringList changed;
    for (const QString &line : Lines(run.StandardOutput)) {
        // Result lines are tab-separated; field 1 is the label, made of page:item, name and id in
        // brackets, as in "128:0 BaudRate [40]".
        if (line.startsWith("changed\t"))
            changed << line.section('\t', 1, 1);
        EXPECT_FALSE(line.startsWith("failed") || line.startsWith("skipped")) << qPrintable(line);
    }
    EXPECT_EQ(changed, QStringList({"100:0 LineSpacing [50]", "100:5 PrintDirection [55]",
                                    "128:0 BaudRate [40]"}));
    // 38 items in all: the unchanged ones are read and counted but not written.
    EXPECT_TRUE(run.StandardOutput.endsWith("3 changed, 35 unchanged, 0 failed, 0 skipped\n"))
        << qPrintable(run.StandardOutput);

    // One stream per page that changed; every other transfer is a page read.
    QStringList streams;
    // kEnter has 01 where kGetOpening has 03, so the opening bytes tell a write from a read.
    for (const QString &transfer : ReceivedSince(queue, before)) {
        if (transfer.startsWith(kEnter))
            streams << transfer;
        else
            EXPECT_TRUE(transfer.startsWith(kGetOpening)) << qPrintable(transfer);
    }
    // The two base items share one enter and one save, and unchanged items do not appear. Page 128
    // gets a stream of its own.
    EXPECT_EQ(streams, QStringList({kEnter + " 1B 1D 1E 03 50 00 1B 1D 1F 1B 1D 1E 03 55 00 1B 1D 1F " + kSave,
                                    kEnter + " 1B 1D 1E 03 40 03 1B 1D 1F " + kSave}));
    const QMap<QString, QString> state = m_Queues.State(queue);
    EXPECT_EQ(state.value("value.50"), "00");
    EXPECT_EQ(state.value("value.55"), "00");
    EXPECT_EQ(state.value("value.40"), "03");

    // The printer now equals its backup.
    const TProgramRun diff = Expect(0, {"diff", queue, File("backup.json")});
    EXPECT_TRUE(diff.StandardOutput.isEmpty()) << qPrintable(diff.StandardOutput);
}

TEST_F(ScriptingCli, DryRunOnlyReads)
{
    const QString queue = m_Queues.Start("dry", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    Expect(0, {"backup", queue, "-o", File("backup.json")});
    Expect(0, {"set", queue, "11", "ON"});
    // Taken after the change, so that equality at the end means AutoLF is still ON.
    const QMap<QString, QString> state = m_Queues.State(queue);
    const qsizetype before = m_Queues.Received(queue).size();

    // The exit code is 0 although an item differs, where diff gives 1.
    const TProgramRun run = Expect(0, {"restore", queue, File("backup.json"), "--dry-run"});
    EXPECT_EQ(Lines(run.StandardOutput),
              QStringList({"would change\t100:11 AutoLF [5B]\tON (1) -> OFF (0)",
                           "1 item(s) would change; nothing was sent"}));
    // Page reads are allowed, as the comparison needs the printer's present values.
    for (const QString &transfer : ReceivedSince(queue, before))
        EXPECT_TRUE(transfer.startsWith(kGetOpening)) << qPrintable(transfer);
    EXPECT_EQ(m_Queues.State(queue), state);
}

TEST_F(ScriptingCli, ForeignOrDamagedBackupsAreRefusedBeforeAnythingIsSent)
{
    const QString rv = m_Queues.Start("rv", "RV-218");
    const QString ij = m_Queues.Start("ij", "IJ-700");
    ASSERT_FALSE(rv.isEmpty() || ij.isEmpty()) << qPrintable(m_Queues.LastError());
    Expect(0, {"backup", ij, "-o", File("ij.json")});
    Expect(0, {"backup", rv, "-o", File("rv.json")});
    QFile whole(File("rv.json"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray json = whole.readAll();
    // The QFile is closed, and its bytes flushed, when the lambda returns, so the tool finds the
    // whole file.
    const auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile file(File(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("truncated.json", json.left(json.size() / 2));
    write("foreign.json", R"({"pages": [], "model": {}})");
    // Works on a copy, since replace() changes its object. It depends on the exact spacing of the
    // tool's JSON: if the pattern were not found, the file would stay a valid version 1 backup and
    // the refusal below would not come.
    write("future.json", QByteArray(json).replace("\"version\": 1", "\"version\": 2"));

    const qsizetype before = m_Queues.Received(rv).size();
    struct Case
    {
        const char *file;
        const char *message;
    };
    // missing.json is never written, which makes it the case of a file that cannot be opened.
    const Case refusals[] = {{"ij.json", "the backup is of Quillory IJ-700"},
                             {"truncated.json", "not valid JSON"},
                             {"foreign.json", "not a printer-settings backup"},
                             {"future.json", "version 2 is not supported"},
                             {"missing.json", "cannot read"}};
    for (const Case &c : refusals) {
        const TProgramRun run = Expect(1, {"restore", rv, File(c.file)});
        EXPECT_TRUE(run.StandardError.contains(c.message)) << qPrintable(run.StandardError);
        EXPECT_TRUE(run.StandardError.contains("nothing was sent")) << qPrintable(run.StandardError);
    }
    EXPECT_EQ(m_Queues.Received(rv).size(), before) << "no byte may reach the printer";

    // --other-model restores what the schemes share; the rest is skipped.
    const TProgramRun forced = Cli({"restore", rv, File("ij.json"), "--other-model"});
    // Neither the exit code nor the values written are checked here, only that items are reported
    // as skipped.
    EXPECT_TRUE(forced.StandardOutput.contains("skipped\t")) << qPrintable(forced.StandardOutput);
}

TEST_F(ScriptingCli, DiffListsExactlyTheDifferingItems)
{
    const QString queue = m_Queues.Start("diff", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    Expect(0, {"backup", queue, "-o", File("a.json")});
    Expect(0, {"set", queue, "9", "12 CPI"});
    Expect(0, {"set", queue, "1", "Odd", "--page", "128"});
    Expect(0, {"backup", queue, "-o", File("b.json")});

    // The three calls from here on show diff's exit codes: 1 for differences, 0 for none, 2 when a
    // file to compare is missing.
    const TProgramRun diff = Expect(1, {"diff", File("a.json"), File("b.json")});
    EXPECT_EQ(Lines(diff.StandardOutput),
              QStringList({"100:9 CharacterPitch [59]\t10 CPI (0)\t12 CPI (1)",
                           "128:1 Parity [41]\tNone (0)\tOdd (1)"}));
    // Nothing was set after b.json was saved, so the live queue must equal it; a file and a queue
    // can be compared with each other.
    EXPECT_TRUE(Expect(0, {"diff", File("b.json"), queue}).StandardOutput.isEmpty());
    Expect(2, {"diff", File("a.json"), File("missing.json")});
}
