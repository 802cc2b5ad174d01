// SPDX-License-Identifier: Apache-2.0
#include "platform/IniFile.h"

#include "tests/unit/platform/CodepageScope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Each test gets a folder of its own, deleted with the fixture, so files do not carry over between
// tests.
class IniWrite : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    QString Path(const QString &name = "test.ini") const { return m_dir.filePath(name); }

    // Reads raw bytes without line-break translation, so comparisons also cover CR LF against LF.
    // A file that cannot be opened gives an empty array.
    QByteArray Contents(const QString &name = "test.ini") const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces the whole file. The local QFile closes on return, so the bytes are on disk before a
    // TIniFile opens the path. A failed assertion leaves this function but not the calling test.
    void Put(const QByteArray &bytes, const QString &name = "test.ini") const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Each write reaches the disk at once and creates its section when needed. A new file gets CR LF
// line breaks, and sections stand in the order they were first written.
TEST_F(IniWrite, NewFileIsCreatedAndReadBack)
{
    TIniFile ini(Path());
    EXPECT_FALSE(ini.FileExisted());
    ASSERT_TRUE(ini.WriteInteger("ReadPrinter", "Count", 12));
    ASSERT_TRUE(ini.WriteInteger("ReadPrinter", "Last", 1));
    ASSERT_TRUE(ini.WriteString("Model", "Name", "K1A1"));
    EXPECT_TRUE(ini.FileExisted());
    EXPECT_EQ(Contents(), "[ReadPrinter]\r\nCount=12\r\nLast=1\r\n[Model]\r\nName=K1A1\r\n");
    EXPECT_EQ(ini.ReadInteger("readprinter", "count", 0), 12);   // index refreshed
    const TIniFile again(Path());
    EXPECT_EQ(again.ReadInteger("ReadPrinter", "Last", 0), 1);
    EXPECT_EQ(again.ReadString("Model", "Name", ""), "K1A1");
}

// The key keeps the spelling found in the file, "count", not the caller's. Blanks around the
// equals sign go, the LF line breaks stay, and the Count in [Next] is untouched because the search
// ends with the section.
TEST_F(IniWrite, ExistingKeyReplacedInPlaceOtherLinesKept)
{
    Put("; comment\n[ReadPrinter]\ncount = 3\nOther=x\n[Next]\nCount=9\n");
    TIniFile ini(Path());
    ASSERT_TRUE(ini.WriteInteger("READPRINTER", "Count", 4));
    EXPECT_EQ(Contents(), "; comment\n[ReadPrinter]\ncount=4\nOther=x\n[Next]\nCount=9\n");
}

// The new line goes directly behind a=1, so the blank line still separates the two sections.
TEST_F(IniWrite, MissingKeyGoesAfterTheLastKeyOfItsSection)
{
    Put("[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n");
    TIniFile ini(Path());
    ASSERT_TRUE(ini.WriteString("a", "new", "v"));
    EXPECT_EQ(Contents(), "[A]\r\na=1\r\nnew=v\r\n\r\n[B]\r\nb=2\r\n");
}

TEST_F(IniWrite, Utf16FileKeepsItsEncoding)
{
    const QString text = QStringLiteral("[S]\r\nName=中文\r\n");
    // The units are copied in the host's byte order, which matches this mark on a little-endian
    // machine. The size counts units, hence two bytes for each.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    Put(bytes);
    TIniFile ini(Path());
    ASSERT_TRUE(ini.WriteString("S", "Other", QStringLiteral("日本")));
    const QByteArray written = Contents();
    ASSERT_TRUE(written.startsWith("\xFF\xFE"));
    const TIniFile again(Path());
    EXPECT_EQ(again.ReadString("S", "Name", ""), QStringLiteral("中文"));
    EXPECT_EQ(again.ReadString("S", "Other", ""), QStringLiteral("日本"));
}

// The new value is encoded in the code page of the existing text, and the old bytes stay
// identical. The scope must cover both loading and writing.
TEST_F(IniWrite, AnsiFileKeepsItsCodePage)
{
    TCodepageScope scope(plCN);
    Put("[S]\nk=\xBC\xF2\xCC\xE5\n");
    TIniFile ini(Path());
    ASSERT_TRUE(ini.WriteString("S", "j", QStringLiteral("中文")));
    EXPECT_EQ(Contents(), "[S]\nk=\xBC\xF2\xCC\xE5\nj=\xD6\xD0\xCE\xC4\n");
}

// The Western code page has no Chinese characters, so the whole file is rewritten as UTF-16 with a
// mark. The old value has to be converted along with it, or its byte E9 would be misread in the
// new encoding.
TEST_F(IniWrite, TextTheCodePageLacksIsNotLost)
{
    TCodepageScope scope(plEN);
    Put("[S]\nk=caf\xE9\n");
    TIniFile ini(Path());
    ASSERT_TRUE(ini.WriteString("S", "name", QStringLiteral("打印机")));
    EXPECT_TRUE(Contents().startsWith("\xFF\xFE"));
    const TIniFile again(Path());
    EXPECT_EQ(again.ReadString("S", "name", ""), QStringLiteral("打印机"));
    EXPECT_EQ(again.ReadString("S", "k", ""), QStringLiteral("café"));
}

// Values are cleaned rather than refused: each CR and each LF becomes one blank. That is why
// "evil" is followed by two blanks and "[Other]" by one.
TEST_F(IniWrite, ValuesCannotAddLinesOrKeys)
{
    TIniFile ini(Path());
    ASSERT_TRUE(ini.WriteString("S", "Name", "evil\r\n[Other]\nCount=99"));
    const TIniFile again(Path());
    EXPECT_FALSE(again.SectionExists("Other"));
    EXPECT_EQ(again.ReadString("S", "Name", ""), "evil  [Other] Count=99");
}

// Names are refused, not altered, since a changed name would address another entry. A "]" would
// end the header early, and "=" would cut the key short. The refusal comes before any disk access,
// so no file appears.
TEST_F(IniWrite, NamesThatWouldBreakTheFileAreRefused)
{
    TIniFile ini(Path());
    EXPECT_FALSE(ini.WriteString("S]x", "k", "v"));
    EXPECT_FALSE(ini.WriteString("S", "k=j", "v"));
    EXPECT_FALSE(ini.WriteString("S", "a\nb", "v"));
    EXPECT_FALSE(ini.WriteString("S", "", "v"));
    EXPECT_FALSE(ini.WriteString("", "k", "v"));
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(IniWrite, ChangesMadeMeanwhileOnDiskAreKept)
{
    Put("[S]\na=1\n");
    TIniFile ini(Path());
    // This changes the file behind the loaded object. The write below must start from the current
    // contents, or b=2 would vanish.
    Put("[S]\na=1\nb=2\n");
    ASSERT_TRUE(ini.WriteString("S", "c", "3"));
    const TIniFile again(Path());
    EXPECT_EQ(again.ReadInteger("S", "b", 0), 2);
    EXPECT_EQ(again.ReadInteger("S", "c", 0), 3);
}

// A missing folder is not created, and an object made from bytes has no path to write to. Both
// report false.
TEST_F(IniWrite, FailsWithoutFolderOrNameAndLeavesNoTemporaryFile)
{
    TIniFile nowhere(Path("missing/dir/test.ini"));
    EXPECT_FALSE(nowhere.WriteString("S", "k", "v"));
    TIniFile memory = TIniFile::FromBytes("[S]\nk=v\n");
    EXPECT_FALSE(memory.WriteString("S", "k", "w"));

    TIniFile ini(Path());
    ASSERT_TRUE(ini.WriteString("S", "k", "v"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // noticed.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"test.ini"}));
}

// The path is occupied by a folder, so the write must fail and leave that folder as it is.
TEST_F(IniWrite, DirectoryInTheWayIsNotReplaced)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("test.ini"));
    TIniFile ini(Path());
    EXPECT_FALSE(ini.WriteString("S", "k", "v"));
    EXPECT_TRUE(QFileInfo(Path()).isDir());
}

} // namespace

namespace {

// A UTF-8 file whose text begins with further byte-order marks after the
// real one: a value written to it must still be there when the file is
// read again (found by fuzzing).
TEST_F(IniWrite, ValueWrittenBehindExtraByteOrderMarksReadsBack)
{
    // Only the first mark announces the encoding; the other two are text in front of the header.
    // Writer and reader must treat that line alike, or the value would land in a section that a
    // fresh read does not find.
    Put(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[Fuzz]\r\nA=1\r\n"));
    TIniFile ini(Path());
    ASSERT_TRUE(ini.WriteString("Fuzz", "A", "2"));
    // First the object that wrote and a fresh reader must agree, then the value itself is checked.
    // The default "-" would reveal a lookup that failed.
    EXPECT_EQ(TIniFile(Path()).ReadString("Fuzz", "A", "-"), ini.ReadString("Fuzz", "A", "-"));
    EXPECT_EQ(TIniFile(Path()).ReadString("Fuzz", "A", "-"), "2");
}

} // namespace

namespace {

TEST_F(IniWrite, SeveralKeysGoIntoOneWriteAndABadNameWritesNothing)
{
    Put("[ReadPrinter]\r\nCount=1\r\n[Other]\r\nX=y\r\n");
    TIniFile ini(Path());
    // One call changes an existing key and adds a new one, finding the section whatever its case.
    ASSERT_TRUE(ini.WriteValues("readprinter", {{"Count", "2"}, {"Last", "-1"}}));
    const TIniFile reread(Path());
    EXPECT_EQ(reread.ReadInteger("ReadPrinter", "Count", 0), 2);
    EXPECT_EQ(reread.ReadInteger("ReadPrinter", "Last", 0), -1);
    EXPECT_EQ(reread.ReadString("Other", "X", ""), "y");

    const QByteArray before = Contents();
    // The valid pair stands first on purpose: if pairs were written one by one, Count would
    // already be 3 when the bad name is met. All names must pass before anything is stored.
    EXPECT_FALSE(ini.WriteValues("ReadPrinter", {{"Count", "3"}, {"Bad=Key", "1"}}));
    EXPECT_EQ(Contents(), before);
}

} // namespace
