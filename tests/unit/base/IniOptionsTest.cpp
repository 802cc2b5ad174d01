// SPDX-License-Identifier: Apache-2.0
#include "base/IniOptions.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test gets its own temporary folder, which is deleted with the fixture.
class IniOptions : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // Replaces the whole file on each call and returns its path. The file is closed on return, so
    // the text is on disk before the caller loads it.
    QString Write(const QByteArray &text)
    {
        const QString path = m_dir.filePath("printer-settings.ini");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
};

// Without a file the options stay empty; the defaults come only with a file that can be read.
TEST_F(IniOptions, NoFileLeavesBothEmpty)
{
    TIniOptions options;
    options.LoadFromFile(m_dir.filePath("missing.ini"));
    EXPECT_TRUE(options.SettingsLocalPorts().isEmpty());
    EXPECT_TRUE(options.SettingsDefaultScheme().isEmpty());
}

TEST_F(IniOptions, MissingKeysTakeTheirDefaults)
{
    TIniOptions options;
    options.LoadFromFile(Write("[Settings]\r\nDefaultScheme=Scheme\\K1A1_Settings.Dat\r\n"));
    EXPECT_EQ(options.SettingsLocalPorts(), "LPT1  COM1  _USB");
    EXPECT_EQ(options.SettingsDefaultScheme(), "Scheme\\K1A1_Settings.Dat");

    // An empty file counts as present, so both defaults apply.
    TIniOptions empty;
    empty.LoadFromFile(Write(""));
    EXPECT_EQ(empty.SettingsLocalPorts(), "LPT1  COM1  _USB");
    EXPECT_EQ(empty.SettingsDefaultScheme(), "Scheme\\RV-218_Settings.Dat");
}

// Section and key names ignore case, and spaces around the value are dropped.
TEST_F(IniOptions, BothKeysRead)
{
    TIniOptions options;
    options.LoadFromFile(Write("[settings]\nlocalports = COM2,_USB \nDEFAULTSCHEME=a.Dat\n"));
    EXPECT_EQ(options.SettingsLocalPorts(), "COM2,_USB");
    EXPECT_EQ(options.SettingsDefaultScheme(), "a.Dat");
}

// A null ini keeps the values already set. An ini without the section overwrites them with the
// defaults, so COM1 is lost.
TEST_F(IniOptions, LoadSettingsWithoutIniChangesNothing)
{
    TIniOptions options;
    options.SetSettingsLocalPorts("COM1");
    options.LoadSettings(nullptr);
    EXPECT_EQ(options.SettingsLocalPorts(), "COM1");
    EXPECT_TRUE(options.SettingsDefaultScheme().isEmpty());

    const TIniFile ini = TIniFile::FromBytes("[Other]\nx=1\n");
    options.LoadSettings(&ini);
    EXPECT_EQ(options.SettingsLocalPorts(), "LPT1  COM1  _USB");
}

TEST_F(IniOptions, FileBesideTheProgram)
{
    // ".ini" is appended to the full program name, so an extension such as ".exe" stays in front
    // of it.
    EXPECT_EQ(TIniOptions::ProgramIniFileName(), QCoreApplication::applicationFilePath() + ".ini");
}

} // namespace
