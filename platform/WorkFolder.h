// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

// Where the program keeps its per-printer work files: a private folder of
// the user, never one that others can read, write or redirect.
namespace WorkFolder {

// The private per-user base: $XDG_RUNTIME_DIR when it is set and ours,
// else <tmp>/printer-settings-<uid>, created with mode 0700. A base that is
// a symbolic link, owned by someone else or open to the group or others is
// refused (false). `base` has no trailing separator.
bool PrivateBase(QString &base);

// The work folder "Quillory Printer/" inside the base, created with its
// parents. `folder` ends with "/", so folder + file name is a path.
bool Prepare(QString &folder);

// A printer name made usable as a file name inside the work folder:
// "/" and NUL become "_", and so does every leading ".", so that names
// such as "../x" or "a/b" never leave the folder or hide the file.
QString SafeFileName(const QString &printerName);

} // namespace WorkFolder
