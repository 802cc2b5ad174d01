// SPDX-License-Identifier: Apache-2.0
#pragma once

// Where the installed program finds its data and private libraries: beside
// its own executable, the way the install puts them (bin/ -> ../share/
// printer-settings, ../lib/printer-settings), so that an installation in
// any prefix works without environment variables. When that folder does not
// exist (a program run from its build folder), the configured install
// location.

#include <QString>

namespace InstallPaths {

// <datadir>/printer-settings: sample schemes under drivers/3/, the local
// settings file of the stand-alone mode.
QString DataDir();
// <libdir>/printer-settings: the port-access library.
QString PrivateLibDir();

// The same for a program living in `programDir` (for tests).
QString DataDirFor(const QString &programDir);
QString PrivateLibDirFor(const QString &programDir);

} // namespace InstallPaths
