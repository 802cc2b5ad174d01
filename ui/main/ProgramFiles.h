// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

// Files the program keeps beside its own executable: the local settings
// file (the program's path with ".ini") and the default scheme it names.
// An installed program keeps them in its data folder instead
// (share/printer-settings, see InstallPaths), since bin/ holds programs only.
namespace ProgramFiles {

// The program's path; tests may point it elsewhere (empty restores).
QString ProgramPath();
void SetProgramPathForTests(const QString &path);

// The program's path with its extension changed to ".ini" (in the data
// folder when only that one has the file).
QString LocalSettingsFile();

// True when a local settings file exists and names a default scheme: only
// then does a printer name alone start the stand-alone mode.
bool LocalSettingsNameScheme();

// The local settings file's folder followed by a relative path written with either
// separator ("Scheme\RV-218_Settings.Dat").
QString BesideProgram(const QString &relative);

} // namespace ProgramFiles
