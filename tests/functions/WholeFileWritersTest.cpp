// SPDX-License-Identifier: Apache-2.0
// Every writer of the program on a file system that runs full: the old file
// stays as it was, no temporary file is left, and the writer says it
// failed. And the same writers on a roomy file system replace the file
// whole, keeping its permission bits and a symbolic link to it.

#include "functions/NozzleCheck.h"
#include "functions/SettingsBackup.h"
#include "platform/IniFile.h"
#include "platform/WholeFile.h"
#include "scheme/ValuesExport.h"
#include "tests/support/SmallTmpfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Larger than the free space the tests leave (one page at most).
QByteArray LargeText()
{
    // A line takes 48 to 50 bytes, so the loop stops after 403 lines with 20040 bytes, nearly five
    // pages of 4096.
    QByteArray text;
    for (int i = 0; text.size() < 20000; ++i)
        text += "Line" + QByteArray::number(i) + "=" + QByteArray(40, 'x') + "\r\n";
    return text;
}

// The 300 items make the document far larger than one page. Taken stays unset, since the tests
// only save this backup and do not read it back.
TSettingsBackup LargeBackup()
{
    TSettingsBackup backup;
    backup.Queue = QStringLiteral("Office");
    backup.PrinterName = QStringLiteral("Quillory RV-218");
    backup.SettingCommand = QStringLiteral("D2A1");
    TBackupPage page;
    page.Page = 100;
    for (int i = 0; i < 300; ++i)
        page.Items.append({i, QStringLiteral("Item%1").arg(i), QStringLiteral("50"), true, i, QStringLiteral("title")});
    backup.Pages = {page};
    return backup;
}

struct TWriter
{
    const char *Name;
    // Null for a writer that chooses its own file names and gets only a folder.
    const char *FileName;   // the file the writer replaces
    // Returns true on success. Only the first two writers fill in error; the others leave it
    // empty.
    std::function<bool(const QString &path, QString &error)> Write;
};

// Both tests below walk this list, so a writer added here is covered by them. It must produce more
// than 10000 bytes, which the success test checks.
const std::vector<TWriter> &Writers()
{
    static const std::vector<TWriter> writers = {
        {"WholeFile", "out.bin",
         [](const QString &path, QString &error) { return WholeFile::Write(path, LargeText(), error); }},
        {"SettingsBackupSave", "backup.json",
         [](const QString &path, QString &error) { return SettingsBackup::Save(path, LargeBackup(), error); }},
        {"IniFileWriteValues", "printer.ini",
         [](const QString &path, QString &) {
             // 400 keys with 40 characters of value each give over 16000 bytes, added to the
             // section that the old file already has.
             QList<QPair<QString, QString>> values;
             for (int i = 0; i < 400; ++i)
                 values.append({QStringLiteral("Key%1").arg(i), QString(40, QLatin1Char('v'))});
             return TIniFile(path).WriteValues(QStringLiteral("Section"), values);
         }},
        {"ValuesExport", "values.txt",
         [](const QString &path, QString &) { return ValuesExport::WriteFile(path, LargeText()); }},
        {"NozzleCheckJobs", nullptr,
         [](const QString &path, QString &) { return NozzleCheck::WriteJobFiles(QFileInfo(path).path() + "/"); }},
    };
    return writers;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // The marker keeps a missing file apart from an empty one, and it equals neither the old
    // content nor anything over 10000 bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const QByteArray kOld = "[Section]\r\nKey=old\r\n";

} // namespace

// Full (no page left) and nearly full (one page left, so the first writes
// succeed and a later one or the flush fails).
TEST(WholeFileWriters, AFullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    for (const qint64 freeBytes : {qint64(0), qint64(4096)}) {
        for (const TWriter &writer : Writers()) {
            SCOPED_TRACE(std::string(writer.Name) + " with " + std::to_string(freeBytes) + " bytes free");
            // A new file system for each writer and size, so that neither the filling nor
            // leftovers of one round reach the next.
            TSmallTmpfs fs;
            if (!fs.Unavailable().isEmpty())
                GTEST_SKIP() << qPrintable(fs.Unavailable());
            const QString path = fs.FilePath(QLatin1String(writer.FileName ? writer.FileName : "HoleCheckK1A1_2.prn"));
            {
                // The block closes the file, so its buffered bytes are on the file system before
                // the space is taken away.
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(kOld) == kOld.size());
            }
            // Listed after the old file exists and before the writer runs: any extra name later is
            // one the writer left behind.
            const QStringList before = fs.Entries();
            ASSERT_TRUE(fs.FillLeaving(freeBytes)) << fs.FreeBytes();

            QString error;
            EXPECT_FALSE(writer.Write(path, error));
            // The comparison goes through std::string because == on two char pointers would
            // compare addresses.
            if (writer.Name == std::string("WholeFile") || writer.Name == std::string("SettingsBackupSave"))
                EXPECT_TRUE(error.contains(QLatin1String("No space left on device"))) << qPrintable(error);
            EXPECT_EQ(ReadAll(path), kOld);
            if (writer.FileName) {
                EXPECT_EQ(fs.Entries(), before);
            } else {
                // Several files: those that fit may be written, none cut.
                for (const QString &name : fs.Entries())
                    EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << qPrintable(name);
            }
        }
    }
}

TEST(WholeFileWriters, ASuccessfulWriteReplacesTheFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TWriter &writer : Writers()) {
        if (!writer.FileName)
            continue;
        SCOPED_TRACE(writer.Name);
        const QString real = dir.filePath(QStringLiteral("real-") + QLatin1String(writer.FileName));
        // The writers get the link, not the file. Renaming a new file onto this path would turn
        // the link into a plain file and leave the real one old.
        const QString link = dir.filePath(QLatin1String(writer.FileName));
        {
            QFile old(real);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(kOld) == kOld.size());
        }
        // 0640 differs from the 0600 of a typical temporary file and from the usual 0644 of a new
        // one, so bits that were not carried over show.
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
        ASSERT_TRUE(QFile::link(real, link));

        QString error;
        ASSERT_TRUE(writer.Write(link, error)) << qPrintable(error);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_GT(ReadAll(real).size(), 10000);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        // Both names go away after each round, so that the listing at the end holds only forgotten
        // temporary files, hidden ones included.
        QFile::remove(link);
        QFile::remove(real);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(WholeFileWriters, AFolderThatCannotBeWrittenIsAFailureWithTheReason)
{
    QString error;
    EXPECT_FALSE(WholeFile::Write(QStringLiteral("/proc/printer-settings-test"), "x", error));
    EXPECT_FALSE(error.isEmpty());
    // The target is an existing directory. The error must be the system's text for EISDIR,
    // replacing the one left by the call before.
    EXPECT_FALSE(WholeFile::Write(QDir::tempPath(), "x", error));
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EISDIR)));
}
