// SPDX-License-Identifier: Apache-2.0
// printer-settings-cli for scripts and configuration tools: items by the
// names backups use, one JSON document per command, and the command line
// forms (--opt=value, --, --help, --version).

#include "tests/integration/EmulatedQueue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Streams() compares this with the start of each recorded transfer as plain text, so the spacing
// and the capital hex digits have to match the form Received() returns.
const QString kEnter = QStringLiteral("1B 1D 1E 05 01 1B 1D 1F");

// Tests run the tool through Expect() or Json(), then use Streams() to learn what reached a queue.
// Output and traffic are checked separately, because a command can report a change without sending
// one.
class ScriptingNames : public TEmulatedQueuesTest
{
protected:
    // The checks are EXPECT_ and not ASSERT_, since the fatal kind needs a function returning
    // void. A wrong exit code is recorded as a failure, yet the run is still returned and the
    // caller carries on.
    TProgramRun Expect(int exitCode, const QStringList &arguments)
    {
        const TProgramRun run = m_Queues.RunTool(QStringLiteral("printer-settings-cli"), arguments);
        EXPECT_TRUE(run.Finished) << qPrintable(arguments.join(' '));
        EXPECT_EQ(run.ExitCode, exitCode) << qPrintable(arguments.join(' ')) << "\n"
                                          << qPrintable(run.StandardOutput) << qPrintable(run.StandardError);
        return run;
    }

    // Only standard output is parsed. If parsing fails, the document is null and its object() is
    // empty, so later lookups in the caller yield "", 0 or false instead of crashing. The single
    // newline rules out indented output and a second document on its own line.
    QJsonDocument Json(int exitCode, const QStringList &arguments)
    {
        const TProgramRun run = Expect(exitCode, arguments);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.StandardOutput.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << qPrintable(arguments.join(' ')) << "\n"
                                                         << qPrintable(run.StandardOutput);
        EXPECT_EQ(run.StandardOutput.count(QLatin1Char('\n')), 1) << "one document on one line";
        return document;
    }

    // Pass the size of Received() taken before the command as from. With 5 transfers before and 8
    // after, only the last 3 are examined, and those without the kEnter prefix are not counted.
    int Streams(const QString &queue, qsizetype from) const
    {
        int streams = 0;
        for (const QString &transfer : m_Queues.Received(queue).mid(from))
            streams += transfer.startsWith(kEnter) ? 1 : 0;
        return streams;
    }

    // Each test gets its own fixture object, so the directory and the backup in it are removed
    // when that test ends.
    QTemporaryDir m_Files;
};

// Gives the first match, or an empty object when there is none. A missing item then reads as "" or
// 0, so compare with a non-empty or non-zero value to notice its absence.
QJsonObject ItemNamed(const QJsonArray &items, const QString &name)
{
    for (const QJsonValue &item : items) {
        if (item.toObject().value("name").toString() == name)
            return item.toObject();
    }
    return QJsonObject();
}

} // namespace

TEST_F(ScriptingNames, ItemsByTheNamesBackupsUseOnEveryModel)
{
    const QString rv218 = m_Queues.Start("n218", "RV-218");
    const QString rv300 = m_Queues.Start("n300", "RV-300");
    ASSERT_FALSE(rv218.isEmpty() || rv300.isEmpty()) << qPrintable(m_Queues.LastError());
    // The document type is item 13 on one model and 9 on the other.
    for (const QString &queue : {rv218, rv300}) {
        const QJsonObject item = Json(0, {"get", queue, "InvoiceType", "--json"}).object();
        EXPECT_EQ(item.value("name").toString(), "InvoiceType");
        EXPECT_EQ(item.value("page").toInt(), 100);
    }
    EXPECT_EQ(Json(0, {"get", rv218, "InvoiceType", "--json"}).object().value("index").toInt(), 13);
    EXPECT_EQ(Json(0, {"get", rv300, "InvoiceType", "--json"}).object().value("index").toInt(), 9);

    // Several items over two pages; values by number or title.
    qsizetype before = m_Queues.Received(rv218).size();
    // Three items in two streams means that items sharing a page travel together. The title Quiet
    // is stored as value 2, which the get below confirms.
    const TProgramRun set = Expect(0, {"set", rv218, "PrintSpeed=Quiet", "BaudRate=2", "AutoLF=ON"});
    EXPECT_TRUE(set.StandardOutput.contains("3 changed")) << qPrintable(set.StandardOutput);
    EXPECT_EQ(Streams(rv218, before), 2) << "one stream per page";
    EXPECT_EQ(m_Queues.State(rv218).value("value.54"), "02");
    EXPECT_EQ(m_Queues.State(rv218).value("value.40"), "02");
    EXPECT_EQ(Expect(0, {"get", rv218, "PrintSpeed"}).StandardOutput, "value=2 title=Quiet\n");

    // The same values again: nothing is sent.
    before = m_Queues.Received(rv218).size();
    const QJsonObject again = Json(0, {"set", rv218, "PrintSpeed=2", "BaudRate=2", "--json"}).object();
    EXPECT_FALSE(again.value("changed").toBool());
    EXPECT_EQ(again.value("summary").toObject().value("unchanged").toInt(), 2);
    EXPECT_EQ(Streams(rv218, before), 0);

    // Checked, not sent.
    const QJsonObject dry = Json(0, {"set", rv218, "PrintSpeed=0", "--dry-run", "--json"}).object();
    EXPECT_TRUE(dry.value("changed").toBool());
    EXPECT_EQ(ItemNamed(dry.value("items").toArray(), "PrintSpeed").value("status").toString(), "would-change");
    EXPECT_EQ(Streams(rv218, before), 0);

    struct Refusal
    {
        QStringList arguments;
        const char *message;
    };
    // Each case must exit with 2 and have its message somewhere in standard error. The stream
    // count after the loop covers all four.
    const Refusal refusals[] = {
        {{"set", rv218, "NoSuchItem=1"}, "no item named \"NoSuchItem\""},
        {{"set", rv218, "PrintSpeed=Fast"}, "neither a value nor a title"},
        {{"set", rv218, "PrintSpeed"}, "is not NAME=VALUE"},
        {{"get", rv218, "NoSuchItem"}, "no item named"},
    };
    for (const Refusal &refusal : refusals) {
        const TProgramRun run = Expect(2, refusal.arguments);
        EXPECT_TRUE(run.StandardError.contains(refusal.message)) << qPrintable(run.StandardError);
    }
    EXPECT_EQ(Streams(rv218, before), 0);
}

TEST_F(ScriptingNames, EveryCommandPrintsOneDocumentWithJson)
{
    const QString queue = m_Queues.Start("json", "RV-218");
    const QString inkjet = m_Queues.Start("ink", "IJ-700");
    ASSERT_FALSE(queue.isEmpty() || inkjet.isEmpty()) << qPrintable(m_Queues.LastError());
    const QString backup = m_Files.filePath("b.json");
    // The backup must come before the set below: it keeps PrintSpeed at 1, while the queue moves
    // to 2. The diff and the restore both rely on that difference.
    Expect(0, {"backup", queue, "-o", backup});

    const QJsonObject get = Json(0, {"get", queue, "4", "--json"}).object();
    EXPECT_EQ(get.value("value").toInt(), 1);
    EXPECT_EQ(get.value("title").toString(), "Normal");

    // Number and value as two separate words, instead of NAME=VALUE. Item 4 is PrintSpeed on this
    // model, as the values command then shows.
    const QJsonObject set = Json(0, {"set", queue, "4", "2", "--json"}).object();
    EXPECT_EQ(set.value("result").toString(), "written");
    EXPECT_EQ(set.value("items").toArray().at(0).toObject().value("after").toObject().value("value").toInt(), 2);

    const QJsonObject values = Json(0, {"values", queue, "--json"}).object();
    EXPECT_EQ(ItemNamed(values.value("items").toArray(), "PrintSpeed").value("value").toInt(), 2);

    const QJsonObject group = Json(0, {"group", queue, "1", "--json"}).object();
    EXPECT_EQ(group.value("items").toArray().at(0).toObject().value("preselected").toString(), "9600");

    const QJsonObject status = Json(0, {"status", queue, "--json"}).object();
    EXPECT_TRUE(status.value("usb").toBool());
    EXPECT_TRUE(status.value("port").toString().startsWith("vusb://"));

    const QJsonObject counters = Json(0, {"counters", inkjet, "--json"}).object();
    EXPECT_TRUE(counters.contains("total-pages"));

    // Exit code 1 reports a difference here, not a failed command. Side a is the first argument,
    // the file with 1, and side b is the queue with 2.
    const QJsonObject diff = Json(1, {"diff", "file:" + backup, "queue:" + queue, "--json"}).object();
    EXPECT_FALSE(diff.value("equal").toBool());
    const QJsonObject speed = diff.value("differences").toArray().at(0).toObject();
    EXPECT_EQ(speed.value("name").toString(), "PrintSpeed");
    EXPECT_EQ(speed.value("a").toObject().value("value").toInt(), 1);
    EXPECT_EQ(speed.value("b").toObject().value("value").toInt(), 2);

    // The restore undoes the set, so before is 2 and after is 1. PrintSpeed is the only item
    // changed since the backup, hence the count of 1.
    const QJsonObject restore = Json(0, {"restore", queue, backup, "--json"}).object();
    EXPECT_EQ(restore.value("result").toString(), "written");
    EXPECT_TRUE(restore.value("changed").toBool());
    EXPECT_EQ(restore.value("summary").toObject().value("changed").toInt(), 1);
    const QJsonObject restored = ItemNamed(restore.value("items").toArray(), "PrintSpeed");
    EXPECT_EQ(restored.value("before").toObject().value("value").toInt(), 2);
    EXPECT_EQ(restored.value("after").toObject().value("value").toInt(), 1);

    // The top level is an array here, unlike the objects of the other commands. The search allows
    // for further ports and ties the list to the port that status reported.
    const QJsonArray ports = Json(0, {"ports", "--json"}).array();
    bool found = false;
    for (const QJsonValue &port : ports)
        found |= port.toObject().value("port").toString() == status.value("port").toString();
    EXPECT_TRUE(found);
}

TEST_F(ScriptingNames, CommandLineForms)
{
    const QString queue = m_Queues.Start("forms", "RV-218");
    ASSERT_FALSE(queue.isEmpty()) << qPrintable(m_Queues.LastError());
    EXPECT_TRUE(Expect(0, {"--version"}).StandardOutput.startsWith("printer-settings-cli "));
    EXPECT_TRUE(Expect(0, {"--help"}).StandardOutput.contains("Commands:"));
    EXPECT_TRUE(Expect(0, {"restore", "--help"}).StandardOutput.contains("--dry-run"));
    Expect(2, {"--no-such-option"});
    Expect(2, {"get", queue, "4", "--no-such-option"});
    // --opt=value and --opt value; a negative title stays an argument.
    EXPECT_EQ(Expect(0, {"get", queue, "0", "--page=128"}).StandardOutput,
              Expect(0, {"get", queue, "0", "--page", "128"}).StandardOutput);
    // The value starts with a dash but must not be read as an option, while --page after it still
    // must be.
    Expect(0, {"set", queue, "0", "-5/60 inch", "--page=191"});
    // After "--" a word starting with "-" is a queue name.
    const TProgramRun dashed = Expect(1, {"values", "--", "-odd-queue"});
    EXPECT_TRUE(dashed.StandardError.contains("there is no queue \"-odd-queue\""))
        << qPrintable(dashed.StandardError);
}
