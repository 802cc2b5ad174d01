// SPDX-License-Identifier: Apache-2.0
#include "base/IniOptions.h"

#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Reads the local port list and the default scheme name from an INI file, giving a missing key its
// built-in default.
const char kSection[] = "Settings";
const char kDefaultLocalPorts[] = "LPT1  COM1  _USB";
const char kDefaultScheme[] = "Scheme\\RV-218_Settings.Dat";

} // namespace

void TIniOptions::LoadFromFile(const QString &fileName)
{
    // Without the file the built-in defaults are not applied either: a new object's fields stay
    // empty.
    if (!QFileInfo(fileName).isFile())
        return;
    const TIniFile ini(fileName);
    LoadSettings(&ini);
}

void TIniOptions::LoadSettings(const TIniFile *ini)
{
    if (!ini)
        return;
    FSettingsLocalPorts = ini->ReadString(kSection, "LocalPorts", kDefaultLocalPorts);
    FSettingsDefaultScheme = ini->ReadString(kSection, "DefaultScheme", kDefaultScheme);
}

QString TIniOptions::ProgramIniFileName()
{
    // A program file "tool.exe" loses four characters (suffix plus dot) and gives "tool.ini";
    // "printer-settings" has no suffix and is only extended.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    QString base = program.filePath();
    if (!program.suffix().isEmpty())
        base.chop(program.suffix().size() + 1);
    return base + QLatin1String(".ini");
}
