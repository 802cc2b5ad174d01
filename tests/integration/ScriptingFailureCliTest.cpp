// SPDX-License-Identifier: Apache-2.0
// printer-settings-cli on the failure paths a fleet administrator meets:
// restores that are refused before the first byte, printers that stall or
// are interrupted mid-restore, output that cannot be written, and the
// errors that tell one cause from another. The emulator's log (every byte
// it received) and its saved state are the witnesses.

#include "tests/integration/EmulatedQueue.h"
#include "tests/support/SmallTmpfs.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

const QString kEnter = QStringLiteral("1B 1D 1E 05 01 1B 1D 1F");

QStringList Lines(const QString &output)
{
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The lines of `output` that start with `status` and a tab, as their item
// labels.
QStringList ItemsWithStatus(const QString &output, const QString &status)
{
    QStringList items;
    for (const QString &line : Lines(output)) {
        if (line.startsWith(status + QLatin1Char('\t')))
            items << line.section(QLatin1Char('\t'), 1, 1);
    }
    return items;
}

class ScriptingFailures : public TEmulatedQueuesTest
{
protected:
    TProgramRun Cli(const QStringList &arguments)
    {
        return m_Queues.RunTool(QStringLiteral("printer-settings-cli"), arguments);
    }

    TProgramRun Expect(int exitCode, const QStringList &arguments)
    {
        const TProgramRun run = Cli(arguments);
        EXPECT_TRUE(run.Finished) << qPrintable(arguments.join(' '));
        EXPECT_EQ(run.ExitCode, exitCode) << qPrintable(arguments.join(' ')) << "\n"
                                          << qPrintable(run.StandardOutput) << qPrintable(run.StandardError);
        return run;
    }

    // printer-settings-cli started through the shell, for redirections.
    TProgramRun Shell(const QString &script, const QStringList &arguments, const QString &folder = QString())
    {
        QProcess shell;
        shell.setProcessEnvironment(m_Queues.ProgramEnvironment());
        if (!folder.isEmpty())
            shell.setWorkingDirectory(folder);
        shell.start(QStringLiteral("/bin/sh"),
                    QStringList{QStringLiteral("-c"), script, testsupport::binPath("printer-settings-cli")}
                        + arguments);
        TProgramRun run;
        run.Finished = shell.waitForFinished(60000);
        run.ExitCode = shell.exitCode();
        run.StandardOutput = QString::fromUtf8(shell.readAllStandardOutput());
        run.StandardError = QString::fromUtf8(shell.readAllStandardError());
        return run;
    }

    // A CUPS client command (lp, cupsdisable, cancel) on the private server.
    bool Spooler(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_Queues.ProgramEnvironment());
        process.start(program, arguments);
        return process.waitForFinished(20000) && process.exitCode() == 0;
    }

    QString File(const QString &name) const { return m_Files.filePath(name); }

    QJsonObject ReadJson(const QString &name) const
    {
        QFile file(File(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    void WriteFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The backup with the value of page `page`'s item `name` replaced.
    static QJsonObject WithValue(QJsonObject backup, int page, const QString &name, int value)
    {
        QJsonArray pages = backup.value("pages").toArray();
        for (int p = 0; p < pages.size(); ++p) {
            QJsonObject pageObject = pages.at(p).toObject();
            if (pageObject.value("page").toInt() != page)
                continue;
            QJsonArray items = pageObject.value("items").toArray();
            for (int i = 0; i < items.size(); ++i) {
                QJsonObject item = items.at(i).toObject();
                if (item.value("Name").toString() == name) {
                    item.insert("value", value);
                    items.replace(i, item);
                }
            }
            pageObject.insert("items", items);
            pages.replace(p, pageObject);
        }
        backup.insert("pages", pages);
        return backup;
    }

    void WriteJson(const QString &name, const QJsonObject &object) const
    {
        WriteFile(name, QJsonDocument(object).toJson());
    }

    // A backup of a fresh RV-218 with two changes on two pages: base
    // PrintDirection 0 -> 1 and sub-group 1 BaudRate 3 -> 2.
    QJsonObject TwoPageChange()
    {
        const QString source = m_Queues.Start("source", "RV-218");
        EXPECT_FALSE(source.isEmpty()) << qPrintable(m_Queues.LastError());
        Expect(0, {"backup", source, "-o", File("source.json")});
        return WithValue(WithValue(ReadJson("source.json"), 100, "PrintDirection", 1), 128, "BaudRate", 2);
    }

    int StreamsSince(const QString &queue, qsizetype from) const
    {
        int streams = 0;
        for (const QString &transfer : m_Queues.Received(queue).mid(from))
            streams += transfer.startsWith(kEnter) ? 1 : 0;
        return streams;
    }

    QTemporaryDir m_Files;
};

} // namespace

// Every defect of this table passed silently (exit 0) or was written in part.
TEST_F(ScriptingFailures, BackupsThatCannotBeRestoredWholeAreRefusedBeforeAnyByte)
{
    const QString queue = m_Queues.Start("refuse", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    Expect(0, {"backup", queue, "-o", File("whole.json")});
    QFile whole(File("whole.json"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray json = whole.readAll();
    // A valid change on page 128 in every file: it must not be written
    // while another part of the file is refused.
    const QJsonObject changed = WithValue(ReadJson("whole.json"), 128, "BaudRate", 2);

    QJsonObject twice = changed;
    {
        QJsonArray pages = twice.value("pages").toArray();
        QJsonObject base = pages.at(0).toObject();
        QJsonArray items = base.value("items").toArray();
        QJsonObject copy = items.at(4).toObject();
        copy.insert("value", 2);
        items.append(copy);
        base.insert("items", items);
        pages.replace(0, base);
        twice.insert("pages", pages);
    }
    QJsonObject unknown = changed;
    {
        QJsonArray pages = unknown.value("pages").toArray();
        QJsonObject base = pages.at(0).toObject();
        QJsonArray items = base.value("items").toArray();
        items.append(QJsonObject{{"index", 40}, {"Name", "NoSuchItem"}, {"GetInstruction", "7E"},
                                 {"reported", true}, {"value", 1}, {"title", "x"}});
        base.insert("items", items);
        pages.replace(0, base);
        unknown.insert("pages", pages);
    }
    WriteJson("bad-value.json", WithValue(changed, 100, "PrintSpeed", 7));
    WriteJson("twice.json", twice);
    WriteJson("unknown.json", unknown);
    WriteFile("duplicate-key.json",
              QJsonDocument(changed).toJson().replace("\"queue\":", "\"version\": 1, \"queue\":"));
    WriteFile("no-pages.json", QByteArray(json).replace(
                                   json.mid(json.indexOf("\"pages\""), json.indexOf("\"queue\"") - json.indexOf("\"pages\"")),
                                   "\"pages\": [], "));
    ASSERT_TRUE(QFile(File("no-pages.json")).size() < json.size());

    struct Case
    {
        const char *file;
        const char *message;
    };
    const Case refusals[] = {
        {"bad-value.json", "7 is not one of the item's values"},
        {"twice.json", "the item appears twice in the backup"},
        {"unknown.json", "unknown item"},
        {"duplicate-key.json", "\"version\" appears twice"},
        {"no-pages.json", "the backup holds no items"},
    };
    const qsizetype before = m_Queues.Received(queue).size();
    for (const Case &c : refusals) {
        // The dry run runs the same checks and tells the same.
        const TProgramRun dry = Expect(1, {"restore", queue, File(c.file), "--dry-run"});
        EXPECT_TRUE((dry.StandardOutput + dry.StandardError).contains(c.message))
            << c.file << "\n" << qPrintable(dry.StandardOutput + dry.StandardError);
        const TProgramRun run = Expect(1, {"restore", queue, File(c.file)});
        EXPECT_TRUE(run.StandardError.contains(c.message)) << c.file << "\n" << qPrintable(run.StandardError);
        EXPECT_TRUE(run.StandardError.contains("nothing was sent")) << qPrintable(run.StandardError);
    }
    EXPECT_EQ(StreamsSince(queue, before), 0) << "no setting may reach the printer";
    EXPECT_NE(m_Queues.State(queue).value("value.40"), "02");
}

TEST_F(ScriptingFailures, AMeasuredBookletHeightIsRestored)
{
    const QString queue = m_Queues.Start("height", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    Expect(0, {"backup", queue, "-o", File("backup.json")});
    // 359 units, as the invoice dialog measures and sends it (not on the
    // item's 6-unit steps).
    WriteJson("measured.json", WithValue(ReadJson("backup.json"), 191, "DocumentLength", 359));
    const QJsonObject measured = ReadJson("measured.json");
    ASSERT_NE(measured, ReadJson("backup.json")) << "no item DocumentLength on page 191";
    const TProgramRun run = Expect(0, {"restore", queue, File("measured.json")});
    EXPECT_EQ(ItemsWithStatus(run.StandardOutput, "changed").size(), 1) << qPrintable(run.StandardOutput);
    EXPECT_EQ(m_Queues.State(queue).value("value.4D"), "67 01");
}

TEST_F(ScriptingFailures, AStallMidRestoreStopsAndSaysWhatIsUnknown)
{
    WriteJson("change.json", TwoPageChange());
    // Five page reads are answered (the check before writing), then nothing.
    const QString queue = m_Queues.Start("stall", "RV-218", {"--fault", "stall-after=5"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const qsizetype before = m_Queues.Received(queue).size();
    const TProgramRun run = Expect(3, {"restore", queue, File("change.json")});
    EXPECT_EQ(ItemsWithStatus(run.StandardOutput, "unknown"), QStringList({"100:5 PrintDirection [55]"}))
        << qPrintable(run.StandardOutput);
    EXPECT_EQ(ItemsWithStatus(run.StandardOutput, "not sent"), QStringList({"128:0 BaudRate [40]"}));
    EXPECT_TRUE(run.StandardOutput.contains("write not confirmed"));
    EXPECT_TRUE(ItemsWithStatus(run.StandardOutput, "changed").isEmpty());
    EXPECT_TRUE(run.StandardError.contains("incomplete")) << qPrintable(run.StandardError);
    // Only the first page was sent; it landed, the second was never sent.
    EXPECT_EQ(StreamsSince(queue, before), 1);
    EXPECT_EQ(m_Queues.State(queue).value("value.55"), "01");
    EXPECT_NE(m_Queues.State(queue).value("value.40"), "02");
}

TEST_F(ScriptingFailures, ASignalFinishesThePageAndReportsWhatWasWritten)
{
    WriteJson("change.json", TwoPageChange());
    struct Case
    {
        int signal;
        int exitCode;
    };
    // SIGHUP: a dropped SSH session once ended a restore with no report.
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGHUP, 129}}) {
        // Every reply comes late: a page takes a second.
        const QString queue = m_Queues.Start(c.signal == SIGINT ? "int" : c.signal == SIGTERM ? "term" : "hup", "RV-218",
                                             {"--fault", "delay=700"});
        ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
        const qsizetype before = m_Queues.Received(queue).size();
        QProcess cli;
        cli.setProcessEnvironment(m_Queues.ProgramEnvironment());
        cli.start(testsupport::binPath("printer-settings-cli"), {"restore", queue, File("change.json")});
        ASSERT_TRUE(cli.waitForStarted());
        // Signalled while the first page's stream is under way.
        for (int i = 0; i < 300 && StreamsSince(queue, before) == 0; ++i)
            QThread::msleep(50);
        ASSERT_EQ(StreamsSince(queue, before), 1);
        ::kill(pid_t(cli.processId()), c.signal);
        ASSERT_TRUE(cli.waitForFinished(60000));
        const QString output = QString::fromUtf8(cli.readAllStandardOutput());
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), c.exitCode) << qPrintable(output);
        EXPECT_EQ(ItemsWithStatus(output, "changed"), QStringList({"100:5 PrintDirection [55]"})) << qPrintable(output);
        EXPECT_EQ(ItemsWithStatus(output, "not sent"), QStringList({"128:0 BaudRate [40]"}));
        EXPECT_TRUE(output.contains("1 changed,")) << qPrintable(output);
        EXPECT_EQ(StreamsSince(queue, before), 1);
        EXPECT_NE(m_Queues.State(queue).value("value.40"), "02");
        m_Queues.Stop(queue);
    }
}

TEST_F(ScriptingFailures, WritesWaitForAReadyPrinterTheyHoldAlone)
{
    WriteJson("change.json", TwoPageChange());
    const QString busy = m_Queues.Start("busy", "RV-218", {"--fault", "busy"});
    const QString queued = m_Queues.Start("queued", "RV-218");
    const QString offline = m_Queues.Start("offline", "RV-218");
    const QString slow = m_Queues.Start("slow", "RV-218", {"--fault", "delay=500"});
    ASSERT_FALSE(busy.isEmpty() || queued.isEmpty() || offline.isEmpty() || slow.isEmpty())
        << qPrintable(m_Queues.LastError());
    ASSERT_TRUE(Spooler("lp", {"-d", queued, "-H", "hold", "-o", "raw", File("change.json")}));
    ASSERT_TRUE(Spooler("cupsdisable", {offline}));

    struct Case
    {
        QString queue;
        QStringList command;
        const char *message;
    };
    const Case refusals[] = {
        {busy, {"restore", busy, File("change.json")}, "printer is working"},
        {busy, {"set", busy, "4", "0"}, "printer is working"},
        {queued, {"restore", queued, File("change.json")}, "--ignore-queued-jobs writes anyway"},
        {queued, {"set", queued, "PrintSpeed=0"}, "--ignore-queued-jobs writes anyway"},
        {offline, {"restore", offline, File("change.json")}, "nothing was sent"},
    };
    for (const Case &c : refusals) {
        const qsizetype before = m_Queues.Received(c.queue).size();
        const TProgramRun run = Expect(1, c.command);
        EXPECT_TRUE(run.StandardError.contains(c.message, Qt::CaseInsensitive))
            << qPrintable(c.command.join(' ')) << "\n" << qPrintable(run.StandardError);
        EXPECT_EQ(StreamsSince(c.queue, before), 0) << qPrintable(c.command.join(' '));
    }
    // --ignore-queued-jobs is the one way past a waiting job; a backup of
    // the printer's own model needs no --other-model.
    Expect(0, {"restore", queued, File("change.json"), "--ignore-queued-jobs"});
    EXPECT_EQ(m_Queues.State(queued).value("value.40"), "02");
    // set writes names of the printer's own scheme: no --other-model.
    Expect(2, {"set", queued, "PrintSpeed=0", "--other-model"});
    // --force, the older word, still means both and says it is deprecated.
    const TProgramRun forced = Expect(0, {"set", queued, "PrintSpeed=0", "--force"});
    EXPECT_TRUE(forced.StandardError.contains("--force is deprecated")) << qPrintable(forced.StandardError);

    // Two restores at once: the second is refused and told who writes.
    const qsizetype before = m_Queues.Received(slow).size();
    QProcess first;
    first.setProcessEnvironment(m_Queues.ProgramEnvironment());
    first.start(testsupport::binPath("printer-settings-cli"), {"restore", slow, File("change.json")});
    for (int i = 0; i < 300 && m_Queues.Received(slow).size() == before; ++i)
        QThread::msleep(20);
    const TProgramRun second = Expect(1, {"restore", slow, File("change.json")});
    EXPECT_TRUE(second.StandardError.contains("a restore of the settings started from the command line (user "))
        << qPrintable(second.StandardError);
    EXPECT_TRUE(second.StandardError.contains(QStringLiteral(", process %1)").arg(first.processId())))
        << qPrintable(second.StandardError);
    EXPECT_EQ(second.StandardError.count("othing was sent"), 1) << qPrintable(second.StandardError);
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << qPrintable(first.readAllStandardError());
    EXPECT_EQ(StreamsSince(slow, before), 2);
}

TEST_F(ScriptingFailures, OutputThatCannotBeWrittenFailsTheCommand)
{
    const QString queue = m_Queues.Start("out", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    Expect(0, {"backup", queue, "-o", File("backup.json")});
    WriteJson("other.json", WithValue(ReadJson("backup.json"), 100, "PrintSpeed", 2));
    const QList<QStringList> commands = {
        {"backup", queue},
        {"values", queue},
        {"group", queue, "1"},
        {"restore", queue, File("other.json"), "--dry-run"},
        {"get", queue, "PrintSpeed", "--json"},
        {"diff", File("backup.json"), File("other.json")},
        {"message", "HintTitle"},
    };
    for (const QStringList &command : commands) {
        for (const QString &redirect : {QStringLiteral(">/dev/full"), QStringLiteral(">&-")}) {
            const TProgramRun run = Shell(QStringLiteral("\"$0\" \"$@\" ") + redirect, command);
            EXPECT_TRUE(run.Finished);
            EXPECT_GE(run.ExitCode, 1) << qPrintable(command.join(' ') + redirect);
            EXPECT_NE(run.ExitCode, command.first() == "diff" ? 1 : 0) << qPrintable(command.join(' ') + redirect);
            EXPECT_TRUE(run.StandardError.contains("cannot write standard output"))
                << qPrintable(command.join(' ') + redirect) << "\n" << qPrintable(run.StandardError);
        }
    }

    // -o: a FIFO is written into, never replaced; a device likewise.
    const QString fifo = File("fifo");
    ASSERT_EQ(::mkfifo(qPrintable(fifo), 0600), 0);
    const TProgramRun viaFifo = Shell(QStringLiteral("cat \"$3\" > \"$3.out\" & \"$0\" \"$1\" \"$2\" -o \"$3\"; s=$?; wait; exit $s"),
                                      {"backup", queue, fifo});
    EXPECT_EQ(viaFifo.ExitCode, 0) << qPrintable(viaFifo.StandardError);
    struct stat info = {};
    ASSERT_EQ(::stat(qPrintable(fifo), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    QFile copied(fifo + ".out");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copied.readAll().contains("printer-settings-backup"));

    const TProgramRun full = Expect(1, {"backup", queue, "-o", "/dev/full"});
    EXPECT_TRUE(full.StandardError.contains("cannot write /dev/full")) << qPrintable(full.StandardError);
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_TRUE(Expect(0, {"backup", queue, "-o", "-"}).StandardOutput.contains("printer-settings-backup"));
}

// A backup once replaced the last good one with an empty file and exited 0
// on a nearly full disk: the error of the last flush came at the commit,
// whose result nobody saw. Full and nearly full, the old backup stays whole.
TEST_F(ScriptingFailures, ABackupOnAFullDiskKeepsTheOldOne)
{
    const QString queue = m_Queues.Start("disk", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    for (const qint64 freeBytes : {qint64(0), qint64(4096)}) {
        SCOPED_TRACE(freeBytes);
        TSmallTmpfs fs;
        if (!fs.Unavailable().isEmpty())
            GTEST_SKIP() << qPrintable(fs.Unavailable());
        const QString old = fs.FilePath("old.json");
        Expect(0, {"backup", queue, "-o", old});
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray good = file.readAll();
        file.close();
        ASSERT_TRUE(good.contains("printer-settings-backup"));
        ASSERT_GT(good.size(), 4096) << "the backup must not fit in the space left";
        ASSERT_TRUE(fs.FillLeaving(freeBytes));

        const TProgramRun run = Expect(1, {"backup", queue, "-o", old});
        EXPECT_TRUE(run.StandardError.contains("cannot write " + old + ": No space left on device"))
            << qPrintable(run.StandardError);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), good);
        file.close();
        EXPECT_EQ(fs.Entries(), QStringList{"old.json"});
    }
}

// Cut replies once gave a backup with 16 of 38 items unread and exit 0.
// Under the exchange rule a cut reply is no answer at all: the backup ends
// with a non-zero exit, says which read failed, and leaves no file behind.
TEST_F(ScriptingFailures, ABackupOfCutRepliesIsNeverASuccess)
{
    const QString queue = m_Queues.Start("cut", "RV-218", {"--fault", "truncate=30"});
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    const TProgramRun run = Cli({"backup", queue, "-o", File("cut.json")});
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_TRUE(run.StandardError.contains("did not answer the read of page")
                || run.StandardError.contains("incomplete backup"))
        << qPrintable(run.StandardError);
    if (run.ExitCode == 1)
        EXPECT_FALSE(QFileInfo::exists(File("cut.json")));
}

TEST_F(ScriptingFailures, EachCauseHasItsOwnMessage)
{
    const QString queue = m_Queues.Start("cause", "RV-218");
    const QString silent = m_Queues.Start("mute", "RV-218", {"--fault", "no-reply"});
    ASSERT_FALSE(queue.isEmpty() || silent.isEmpty()) << qPrintable(m_Queues.LastError());
    Expect(0, {"backup", queue, "-o", File("b.json")});
    Expect(0, {"set", queue, "4", "2"});

    // A file that has the queue's name: a bare word is refused, a prefix decides.
    QFile(File("b.json")).copy(File(queue));
    const TProgramRun bare = Shell(QStringLiteral("\"$0\" \"$@\""), {"diff", queue, "b.json"}, m_Files.path());
    EXPECT_EQ(bare.ExitCode, 2) << qPrintable(bare.StandardOutput + bare.StandardError);
    EXPECT_TRUE(bare.StandardError.contains("both a file here and a queue")) << qPrintable(bare.StandardError);
    const TProgramRun prefixed =
        Shell(QStringLiteral("\"$0\" \"$@\""), {"diff", "queue:" + queue, "file:b.json"}, m_Files.path());
    EXPECT_EQ(prefixed.ExitCode, 1) << qPrintable(prefixed.StandardError);
    EXPECT_TRUE(prefixed.StandardOutput.contains("PrintSpeed")) << qPrintable(prefixed.StandardOutput);

    QTemporaryDir drivers;
    QDir(drivers.path()).mkpath("3");
    QFile::copy(testsupport::sourcePath("resources/drivers/3/IJ-700_Settings.Dat"),
                drivers.filePath("3/IJ-700_Settings.Dat"));
    struct Case
    {
        QString script;
        QStringList arguments;
        const char *message;
    };
    const Case cases[] = {
        {"\"$0\" \"$@\"", {"values", "no-such-queue-here"}, "there is no queue \"no-such-queue-here\""},
        {"CUPS_SERVER=127.0.0.1:1 \"$0\" \"$@\"", {"values", queue}, "the CUPS server cannot be reached"},
        {"PRINTER_SETTINGS_DRIVER_DIR=" + drivers.path() + " \"$0\" \"$@\"", {"values", queue},
         "no scheme for model \"Quillory RV-218\""},
        {"PRINTER_SETTINGS_DRIVER_DIR=" + drivers.path() + " \"$0\" \"$@\"", {"values", queue}, "known models: IJ-700"},
        {"\"$0\" \"$@\"", {"values", silent}, "did not answer the read of page 100"},
    };
    for (const Case &c : cases) {
        const TProgramRun run = Shell(c.script, c.arguments);
        EXPECT_EQ(run.ExitCode, 1) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(run.StandardError.contains(c.message)) << c.message << "\n" << qPrintable(run.StandardError);
    }

    // A missing queue and an unreachable CUPS server are told apart by every
    // command that names a queue (status once said "printer not found" with
    // CUPS down; counters on a missing queue asked to check the cable).
    const QList<QStringList> commands = {
        {"values"}, {"get", "PrintSpeed"}, {"set", "PrintSpeed=1"}, {"backup"}, {"restore", File("b.json")},
        {"status"}, {"counters"}, {"clock"}, {"dry-time"}, {"clean"}, {"nozzle-check"}, {"exchange", "10"},
    };
    for (const QStringList &command : commands) {
        const auto run = [&](const QString &environment, const QString &queueName) {
            return Shell(environment + "\"$0\" \"$@\"", QStringList{command.first(), queueName} + command.mid(1));
        };
        const TProgramRun missing = run(QString(), "no-such-queue-here");
        EXPECT_EQ(missing.ExitCode, 1) << qPrintable(command.first());
        EXPECT_TRUE(missing.StandardError.contains("there is no queue \"no-such-queue-here\""))
            << qPrintable(command.first()) << "\n" << qPrintable(missing.StandardError);
        const TProgramRun down = run("CUPS_SERVER=127.0.0.1:1 ", queue);
        EXPECT_EQ(down.ExitCode, 1) << qPrintable(command.first());
        EXPECT_TRUE(down.StandardError.contains("the CUPS server cannot be reached"))
            << qPrintable(command.first()) << "\n" << qPrintable(down.StandardError);
    }
}

TEST_F(ScriptingFailures, TabSeparatedFieldsNeverHoldATab)
{
    const QString queue = m_Queues.Start("tabs", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    // Page 191's range titles carry a tab before their millimetres.
    for (const QStringList &command : {QStringList{"values", queue, "--page=191"}, QStringList{"group", queue, "64"}}) {
        const TProgramRun run = Expect(0, command);
        ASSERT_FALSE(run.StandardOutput.isEmpty());
        for (const QString &line : Lines(run.StandardOutput))
            EXPECT_EQ(line.count(QLatin1Char('\t')), 3) << qPrintable(line);
    }
    Expect(0, {"set", queue, "0", "-5/60 inch", "--page", "191"});
    Expect(0, {"backup", queue, "-o", File("a.json")});
    Expect(0, {"set", queue, "0", "5", "--page=191"});
    const TProgramRun diff = Expect(1, {"diff", File("a.json"), "queue:" + queue});
    ASSERT_EQ(Lines(diff.StandardOutput).size(), 1);
    EXPECT_EQ(diff.StandardOutput.count(QLatin1Char('\t')), 2) << qPrintable(diff.StandardOutput);
}

// Exit codes say what happened to the printer: 0 done, 1 nothing written,
// 3 written (or maybe written) and not all done, 128 + the signal after the
// report. Each row once gave the wrong one: exit 1 after a write whose
// output then failed, exit 0 for a restore that skipped everything, exit 1
// for a clock set that went out unconfirmed or a cleaning lost mid-way.
TEST_F(ScriptingFailures, ExitCodesSayWhatHappenedToThePrinter)
{
    const QString queue = m_Queues.Start("codes", "RV-218");
    const QString mute = m_Queues.Start("mute", "IJ-700", {"--fault", "no-reply"});
    const QString gone = m_Queues.Start("gone", "RV-218");
    ASSERT_FALSE(queue.isEmpty() || mute.isEmpty() || gone.isEmpty()) << qPrintable(m_Queues.LastError());
    Expect(0, {"backup", queue, "-o", File("backup.json")});
    // A backup whose items hold no values: everything is skipped.
    QJsonObject empty = ReadJson("backup.json");
    QJsonArray pages = empty.value("pages").toArray();
    for (int p = 0; p < pages.size(); ++p) {
        QJsonObject page = pages.at(p).toObject();
        QJsonArray items = page.value("items").toArray();
        for (int i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            item.insert("reported", false);
            item.remove("value");
            item.remove("title");
            items.replace(i, item);
        }
        page.insert("items", items);
        pages.replace(p, page);
    }
    empty.insert("pages", pages);
    WriteJson("novalues.json", empty);
    ASSERT_TRUE(m_Queues.Unplug(gone));

    struct Case
    {
        QString queue;
        QString script;        // "$0" is the program
        QStringList command;
        int exitCode;
        const char *message;   // on stderr
        bool written;          // a setting stream reached the printer
    };
    const QString plain = QStringLiteral("\"$0\" \"$@\"");
    const QString fullOutput = QStringLiteral("\"$0\" \"$@\" >/dev/full");
    const Case cases[] = {
        {queue, plain, {"restore", queue, File("novalues.json")}, 1, "every item was skipped; nothing was sent", false},
        {queue, plain, {"restore", queue, File("novalues.json"), "--dry-run"}, 1, "every item was skipped", false},
        {queue, fullOutput, {"set", queue, "PrintSpeed=2"}, 3, "cannot write standard output", true},
        {queue, fullOutput, {"set", queue, "4", "1"}, 3, "cannot write standard output", true},
        // The printer already holds the value: nothing is sent, so the lost
        // output is a plain failure.
        {queue, fullOutput, {"set", queue, "PrintSpeed=1"}, 1, "cannot write standard output", false},
        {queue, plain, {"set", queue, "PrintSpeed=1"}, 0, "", false},
        {mute, plain, {"clock", mute, "--set-now"}, 3, "", false},
        {gone, plain, {"set", gone, "4", "2", "--json"}, 1, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.command.join(' ')));
        const qsizetype before = m_Queues.Received(c.queue).size();
        const TProgramRun run = Shell(c.script, c.command);
        EXPECT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, c.exitCode) << qPrintable(run.StandardOutput) << qPrintable(run.StandardError);
        EXPECT_TRUE(run.StandardError.contains(QLatin1String(c.message))) << qPrintable(run.StandardError);
        EXPECT_FALSE(run.StandardOutput.contains("\"changed\":true")) << qPrintable(run.StandardOutput);
        if (c.queue != gone)
            EXPECT_EQ(StreamsSince(c.queue, before) > 0, c.written);
    }
}
