// SPDX-License-Identifier: Apache-2.0
#include "platform/WorkFolder.h"
#include "tests/unit/platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks that file names made from printer names stay inside the work folder, and that this folder
// lies in a base only the user can enter. Each base test steers WorkFolder through XDG_RUNTIME_DIR
// and TMPDIR, either as the test run sets them or replaced through TScopedEnvironment, and then
// compares the path and the mode bits on disk. ModeOf and UserBaseIn supply the real mode and the
// expected path. Temporary folders are declared before the variables that point to them, so the
// variables are restored before the folder is removed.
mode_t ModeOf(const QString &path)
{
    // Zeroed, so a path that does not exist gives mode 0.
    struct stat info {};
    // lstat() looks at a symbolic link itself, not at its target.
    lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// The fallback base carries the user's number, so users sharing one temporary folder get different
// bases.
QString UserBaseIn(const QString &tmp)
{
    return tmp + "/printer-settings-" + QString::number(getuid());
}

TEST(SafeFileName, MakesSeparatorsNulAndLeadingDotsHarmless)
{
    // Each slash, NUL and leading dot becomes one underscore: "../x" has two dots and a slash,
    // hence "___x". Dots further in stay, as in "a..b", and an empty name stays empty. The
    // explicit length 3 keeps the NUL inside the string.
    const struct
    {
        QString Name;
        QString Expected;
    } cases[] = {
        {"Quillory RV-218", "Quillory RV-218"},
        {QString::fromUtf8("票据打印机"), QString::fromUtf8("票据打印机")},
        {"a/b", "a_b"},
        {"../x", "___x"},
        {"..", "__"},
        {".", "_"},
        {".hidden", "_hidden"},
        {"a.b.", "a.b."},
        {"a..b", "a..b"},
        {"/etc/passwd", "_etc_passwd"},
        {QString::fromUtf8("a\0b", 3), "a_b"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(WorkFolder::SafeFileName(c.Name).toStdString(), c.Expected.toStdString());
    }
}

TEST(SafeFileName, FileNeverLeavesTheWorkFolder)
{
    QString folder;
    ASSERT_TRUE(WorkFolder::Prepare(folder));
    // The length 6 counts the NUL in the last name, which would otherwise end after its two dots.
    const QString names[] = {"../x", "../../etc/passwd", "a/../../b", "/abs", "..", "x/..",
                             QString::fromUtf8("..\0/..", 6)};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // cleanPath() resolves any ".." that survived, so a name that climbs out would show up as
        // a different parent folder below.
        const QFileInfo file(QDir::cleanPath(folder + WorkFolder::SafeFileName(name) + ".ini"));
        // absolutePath() has no slash at the end, while Prepare() returns the folder with one.
        EXPECT_EQ(file.absolutePath() + "/", folder);
        EXPECT_FALSE(file.fileName().startsWith('.'));
    }
}

TEST(WorkFolderBase, UsesThePrivateRuntimeFolder)
{
    QString base;
    ASSERT_TRUE(WorkFolder::PrivateBase(base));
    EXPECT_EQ(base, QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")));
}

TEST(WorkFolderBase, WithoutRuntimeFolderCreatesAPrivateTemporaryBase)
{
    QTemporaryDir tmp;
    // A null value unsets the variable, which is not the same as setting it to an empty one.
    TScopedEnvironment runtime("XDG_RUNTIME_DIR", QByteArray());
    TScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    QString base;
    ASSERT_TRUE(WorkFolder::PrivateBase(base));
    EXPECT_EQ(base, UserBaseIn(tmp.path()));
    EXPECT_EQ(ModeOf(base), mode_t(0700));

    // A second call accepts the folder it made.
    QString again;
    ASSERT_TRUE(WorkFolder::PrivateBase(again));
    EXPECT_EQ(again, base);
}

TEST(WorkFolderBase, RuntimeFolderOpenToOthersIsNotUsed)
{
    QTemporaryDir tmp;
    const QString openRuntime = tmp.path() + "/runtime";
    ASSERT_TRUE(QDir().mkdir(openRuntime));
    // Set explicitly, since the umask shapes what mkdir() gives. 0755 lets group and others in,
    // which is enough for the folder to be passed over.
    chmod(QFile::encodeName(openRuntime).constData(), 0755);
    TScopedEnvironment runtime("XDG_RUNTIME_DIR", QFile::encodeName(openRuntime));
    TScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    QString base;
    ASSERT_TRUE(WorkFolder::PrivateBase(base));
    EXPECT_EQ(base, UserBaseIn(tmp.path()));
}

// A base prepared by someone else (or a link to elsewhere) is refused,
// never used and never "repaired".
TEST(WorkFolderBase, ForeignOrOpenTemporaryBaseIsRefused)
{
    // Each case puts something unfit at the very path PrivateBase() would use. Where possible just
    // one property is wrong, so a refusal points to that property.
    const struct
    {
        const char *What;
        bool NeedsRoot;
        std::function<void(const QString &base, const QString &tmp)> Prepare;
    } cases[] = {
        {"open to others", false,
         [](const QString &base, const QString &) {
             QDir().mkdir(base);
             chmod(QFile::encodeName(base).constData(), 0777);
         }},
        {"readable by the group", false,
         [](const QString &base, const QString &) {
             QDir().mkdir(base);
             // Group read is the only bit beyond the owner's, so even 0740 must be refused.
             chmod(QFile::encodeName(base).constData(), 0740);
         }},
        {"symbolic link to a private folder", false,
         [](const QString &base, const QString &tmp) {
             // The target is a private folder of this user, so only the link can be the reason for
             // the refusal.
             QDir().mkdir(tmp + "/elsewhere");
             chmod(QFile::encodeName(tmp + "/elsewhere").constData(), 0700);
             QFile::link(tmp + "/elsewhere", base);
         }},
        {"a plain file", false,
         [](const QString &base, const QString &) {
             QFile file(base);
             file.open(QIODevice::WriteOnly);
         }},
        {"owned by another user", true,
         [](const QString &base, const QString &) {
             QDir().mkdir(base);
             // The mode is right, which leaves the owner as the only thing to object to.
             chmod(QFile::encodeName(base).constData(), 0700);
             [[maybe_unused]] int rc = chown(QFile::encodeName(base).constData(), 65534, 65534);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // Changing the owner takes root; other users skip this case.
        if (c.NeedsRoot && geteuid() != 0)
            continue;
        QTemporaryDir tmp;
        TScopedEnvironment runtime("XDG_RUNTIME_DIR", QByteArray());
        TScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
        // Runs after TMPDIR is set and before the first call, so PrivateBase() finds the path
        // already taken.
        c.Prepare(UserBaseIn(tmp.path()), tmp.path());
        const mode_t before = ModeOf(UserBaseIn(tmp.path()));
        // A marker that shows whether a refused call writes to its output.
        QString base = "unchanged";
        EXPECT_FALSE(WorkFolder::PrivateBase(base));
        EXPECT_EQ(base.toStdString(), "unchanged");
        QString folder;
        EXPECT_FALSE(WorkFolder::Prepare(folder));
        // A base found at 0777, for example, must still be 0777: it was neither tightened nor
        // replaced.
        EXPECT_EQ(ModeOf(UserBaseIn(tmp.path())), before);
    }
}

TEST(WorkFolder, PrepareCreatesTheQuilloryFolderInsideTheBase)
{
    QTemporaryDir tmp;
    TScopedEnvironment runtime("XDG_RUNTIME_DIR", QByteArray());
    TScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    QString folder;
    ASSERT_TRUE(WorkFolder::Prepare(folder));
    // The folder ends with a slash, so callers can append a file name directly.
    EXPECT_EQ(folder, UserBaseIn(tmp.path()) + "/Quillory Printer/");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(ModeOf(folder), mode_t(0700));

    // Existing folder: prepared again without complaint.
    QString again;
    ASSERT_TRUE(WorkFolder::Prepare(again));
    EXPECT_EQ(again, folder);
}

} // namespace
