// SPDX-License-Identifier: Apache-2.0
#include "ui/main/ProgramFiles.h"

#include "platform/IniFile.h"
#include "platform/InstallPaths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ProgramFiles {
namespace {
QString &OverridePath()
{
    static QString path;
    return path;
}
} // namespace

QString ProgramPath()
{
    return OverridePath().isEmpty() ? QCoreApplication::applicationFilePath() : OverridePath();
}

void SetProgramPathForTests(const QString &path)
{
    OverridePath() = path;
}

namespace {

// The local settings file's name: the program's name with ".ini".
QString SettingsFileName()
{
    QString name = QFileInfo(ProgramPath()).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name + QStringLiteral(".ini");
}

// The program's folder; for an installed program whose folder (bin/) holds
// no settings file, the installed data folder that does.
QString ProgramFilesFolder()
{
    const QString besideProgram = QFileInfo(ProgramPath()).absolutePath();
    if (QFileInfo::exists(besideProgram + QLatin1Char('/') + SettingsFileName()))
        return besideProgram;
    const QString installed = InstallPaths::DataDirFor(besideProgram);
    if (QFileInfo::exists(installed + QLatin1Char('/') + SettingsFileName()))
        return installed;
    return besideProgram;
}

} // namespace

QString LocalSettingsFile()
{
    return ProgramFilesFolder() + QLatin1Char('/') + SettingsFileName();
}

bool LocalSettingsNameScheme()
{
    const QString file = LocalSettingsFile();
    if (!QFileInfo(file).isFile())
        return false;
    const TIniFile ini(file);
    return ini.ValueExists(QStringLiteral("Settings"), QStringLiteral("DefaultScheme"));
}

QString BesideProgram(const QString &relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ProgramFilesFolder() + QLatin1Char('/') + path;
}

} // namespace ProgramFiles
