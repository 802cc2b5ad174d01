// SPDX-License-Identifier: Apache-2.0
#pragma once

// Every file the program writes goes through here, so that a full disk, a
// quota or an I/O error never leaves a cut or empty file in place of a good
// one: the bytes go to a temporary file in the same folder, every write is
// checked, the data is flushed to disk (fsync), and only then is the
// temporary file renamed over the target. On any failure the target is left
// as it was and the temporary file is removed.
//
// QSaveFile is not enough on its own: it buffers small writes, and an error
// of the last flush (ENOSPC on a nearly full tmpfs) is not seen by commit(),
// which renames the cut file anyway.

#include <QByteArray>
#include <QString>

namespace WholeFile {

// Writes `bytes` to `path` as described above. A symbolic link is followed:
// its target is replaced, the link stays. An existing file keeps its
// permission bits; a new one gets 0666 less the umask. False with the reason
// in `error` (the system's words, without the path).
bool Write(const QString &path, const QByteArray &bytes, QString &error);

// The same without the reason, for callers that only trace failures.
bool Write(const QString &path, const QByteArray &bytes);

} // namespace WholeFile
