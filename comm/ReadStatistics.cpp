// SPDX-License-Identifier: Apache-2.0
#include "comm/ReadStatistics.h"

#include "base/AppState.h"
#include "platform/Codepage.h"
#include "platform/IniFile.h"
#include "platform/WholeFile.h"
#include "platform/IniText.h"
#include "platform/Trace.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace ReadStatistics {

namespace {

// Keeps the read count and the last-read flag in step with the per-printer INI through one cached
// copy of its text. Load and LoadOnce fill the cache and both globals; Save puts the values into
// the cached text, writes it whole and stamps it with the size and time of the new file. By that
// stamp the next Save sees whether something else has changed the file. The mutex guards the
// cache: the public functions take it, the helpers rely on it being held.
const QString kSection = QStringLiteral("ReadPrinter");

// The per-printer INI as this process last read or wrote it.
struct TCachedFile
{
    QString Path;
    QString Text;
    IniText::TEncoding Encoding = IniText::TEncoding::Ansi;
    qint64 Size = -1;
    qint64 ModifiedNs = -1;
};

QMutex s_Mutex;
TCachedFile s_File;

// A failed stat leaves -1 in both fields, so a file that was missing and still is counts as
// unchanged.
void Stamp(TCachedFile &file)
{
    struct stat info;
    if (::stat(QFile::encodeName(file.Path).constData(), &info) != 0) {
        file.Size = -1;
        file.ModifiedNs = -1;
        return;
    }
    file.Size = qint64(info.st_size);
    file.ModifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

bool Unchanged(const TCachedFile &file)
{
    TCachedFile now;
    now.Path = file.Path;
    Stamp(now);
    return now.Size == file.Size && now.ModifiedNs == file.ModifiedNs;
}

QByteArray ReadBytes(const QString &path)
{
    QFile in(path);
    // A missing, non-regular or unreadable file gives the same empty bytes as an empty one.
    if (!QFileInfo(path).isFile() || !in.open(QIODevice::ReadOnly))
        return QByteArray();
    return in.readAll();
}

void ReadText(TCachedFile &file, const QByteArray &bytes)
{
    file.Text = Codepage::DecodeText(bytes);
    file.Encoding = bytes.isEmpty() ? IniText::TEncoding::Ansi : IniText::DetectEncoding(bytes);
    Stamp(file);
}

// Readers see the old or the new file, never a part.
bool WriteWhole(const QString &path, const QByteArray &bytes)
{
    return WholeFile::Write(path, bytes);
}

void LoadLocked()
{
    s_File = TCachedFile();
    s_File.Path = g_strPrinterIni;
    const QByteArray bytes = ReadBytes(s_File.Path);
    ReadText(s_File, bytes);
    const TIniFile ini = TIniFile::FromBytes(bytes);
    g_iReadCount = ini.ReadInteger(kSection, QStringLiteral("Count"), 0);
    g_bLastReadOK = ini.ReadInteger(kSection, QStringLiteral("Last"), 0) != 0;
}

} // namespace

void Load()
{
    QMutexLocker lock(&s_Mutex);
    LoadLocked();
}

void LoadOnce()
{
    QMutexLocker lock(&s_Mutex);
    // A failed Save leaves the cache without a path, so the next call here loads again.
    if (!g_strPrinterIni.isEmpty() && s_File.Path != g_strPrinterIni)
        LoadLocked();
}

bool Save(bool lastOK)
{
    QMutexLocker lock(&s_Mutex);
    if (g_strPrinterIni.isEmpty())
        return false;
    // Only the text is read again, so that foreign edits survive; g_iReadCount keeps this
    // process's value and replaces the "Count" in the file.
    if (s_File.Path != g_strPrinterIni || !Unchanged(s_File)) {
        s_File = TCachedFile();
        s_File.Path = g_strPrinterIni;
        ReadText(s_File, ReadBytes(s_File.Path));
    }
    QString text = IniText::WithValue(s_File.Text, kSection, QStringLiteral("Count"),
                                      QString::number(g_iReadCount));
    text = IniText::WithValue(text, kSection, QStringLiteral("Last"),
                              lastOK ? QStringLiteral("-1") : QStringLiteral("0"));
    QByteArray bytes;
    IniText::TEncoding encoding = s_File.Encoding;
    if (!IniText::Encode(text, encoding, bytes) || !WriteWhole(s_File.Path, bytes)) {
        PS_TRACE("read statistics: cannot write %s", qUtf8Printable(s_File.Path));
        s_File = TCachedFile();
        return false;
    }
    s_File.Text = text;
    s_File.Encoding = encoding;
    // Without a new stamp the next Save would take our own write for a foreign change.
    Stamp(s_File);
    return true;
}

} // namespace ReadStatistics
