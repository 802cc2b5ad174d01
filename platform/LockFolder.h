// SPDX-License-Identifier: Apache-2.0
#pragma once

// The machine-wide folder of the per-printer files (locks, reply windows)
// and how a file in it is opened by any user.

#include <QString>

namespace LockFolder {

// The folder (see PrinterLockFolder in PrinterLock.h); empty when not even
// the private fallback can be used.
QString Path();

// The file of `port` with `suffix` (".lock", ".exchange"): the port name
// hashed, so that any device URI makes a plain file name.
QString FileOf(const QString &port, const QString &suffix);

// Opens a file of the folder for reading and writing (read only when the
// file's mode allows no more), creating it open to every user when it is
// missing. A symbolic link or a file that is not regular is refused (-1).
// An existing file is opened without O_CREAT, so the kernel's protection
// of files of other users in sticky folders (fs.protected_regular) does
// not refuse it.
int OpenShared(const QString &path, bool *writable = nullptr);

} // namespace LockFolder
