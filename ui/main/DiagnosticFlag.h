// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

// The diagnostic labels of the main view (command line, port) are shown only
// while a file named "QYDebug" exists in the program's configuration folder:
// $XDG_CONFIG_HOME/printer-settings/QYDebug (~/.config/... by default).
// A folder of that name does not count.
namespace DiagnosticFlag {

QString Path();
bool Exists();

} // namespace DiagnosticFlag
