#include "ui/main/ProgramFiles.h"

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

QString LocalSettingsFile()
{
    const QFileInfo program(ProgramPath());
    QString name = program.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return program.absolutePath() + QLatin1Char('/') + name + QStringLiteral(".ini");
}

QString BesideProgram(const QString &relative)
{
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(ProgramPath()).absolutePath() + QLatin1Char('/') + path;
}

} // namespace ProgramFiles
