// SPDX-License-Identifier: Apache-2.0
#pragma once

// A small file system that really runs full: a tmpfs of a few pages mounted
// on a private folder for one test, so that writes meet ENOSPC from the
// kernel (at the flush or the last write, where a buffered writer meets it
// too), not from /dev/full's other path. Mounting needs root; elsewhere
// Unavailable() says why and the test is skipped. The mount is detached when
// the object goes away.

#include <QString>
#include <QTemporaryDir>

class TSmallTmpfs
{
public:
    explicit TSmallTmpfs(qint64 bytes = 64 * 1024);
    ~TSmallTmpfs();
    TSmallTmpfs(const TSmallTmpfs &) = delete;
    TSmallTmpfs &operator=(const TSmallTmpfs &) = delete;

    // Empty when mounted; else why not.
    QString Unavailable() const { return m_Unavailable; }
    QString Path() const { return m_Dir.path(); }
    QString FilePath(const QString &name) const { return m_Dir.filePath(name); }

    // Fills the file system with a filler file until at most `bytes` are
    // left free (0: full). False when that could not be done.
    bool FillLeaving(qint64 bytes);
    qint64 FreeBytes() const;

    // The names in the folder other than the filler (to prove no temporary
    // file was left behind).
    QStringList Entries() const;

private:
    QTemporaryDir m_Dir;
    bool m_Mounted = false;
    QString m_Unavailable;
};
