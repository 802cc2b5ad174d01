// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

namespace testsupport {

// Folder of the private, per-process test home (HOME, XDG_* dirs live inside).
QString testHome();

// Path of a built executable (printer-emulator, printer-settings, ...).
QString binPath(const QString &name);

// Path below tests/fixtures in the source tree.
QString fixturePath(const QString &relative);

// Path below the source tree.
QString sourcePath(const QString &relative);

} // namespace testsupport
