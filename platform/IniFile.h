// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

// Reader (and small writer) for the INI files of the system: schemes, menus,
// the per-printer INI, the local settings file and the message table.
//
// Rules (Windows private-profile semantics):
//  - section and key names match without regard to case; of two equal keys
//    in one section the first counts; a missing section or key gives the
//    default;
//  - values are at most 2047 characters, blanks around them removed;
//  - integers are decimal, or hexadecimal with "0x"/"0X" (three characters
//    or more); anything else gives the default; booleans are integers;
//  - the date-time value is parsed with the user's locale short date and
//    long time format; otherwise the default;
//  - a file starting with a UTF-16LE byte-order mark is UTF-16, a UTF-8 BOM
//    means UTF-8, any other file is in the ANSI code page of the language.
class TIniFile
{
public:
    TIniFile();                                   // empty, not backed by a file
    explicit TIniFile(const QString &fileName);   // loads the file when it exists
    ~TIniFile();
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;
    TIniFile(TIniFile &&) noexcept;
    TIniFile &operator=(TIniFile &&) noexcept;

    // Parses INI text held in memory (encoding detected as for files).
    static TIniFile FromBytes(const QByteArray &data);

    QString FileName() const;
    bool FileExisted() const;                     // the file was there when loaded

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const;   // key names in file order

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    // Days since 30 December 1899, fraction = time of day.
    double ReadDateTime(const QString &section, const QString &key, double def) const;

    // Writing changes the file at once, written whole (temporary file, then
    // rename); a new file is written in the ANSI code page, an existing one
    // keeps its encoding (text the code page cannot hold switches the file
    // to UTF-16LE). Line breaks in the value become blanks; section and key
    // names that would change the file's structure are refused. Returns false
    // when the file cannot be read or written.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    // Several keys of one section in one write of the file.
    bool WriteValues(const QString &section, const QList<QPair<QString, QString>> &values);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
