// SPDX-License-Identifier: Apache-2.0
#include "platform/InstallPaths.h"

#include "ps_install_dirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace InstallPaths {

namespace {

// Finds the data and private library folders, preferring one relative to the executable over the
// configured absolute one. The argument-free functions feed ProgramDir() to the variants that take
// a folder, and these differ only in the pair of install macros they hand to Locate. Nothing is
// cached, so the disk is checked on every lookup with a known program folder.
const char kSubFolder[] = "/printer-settings";

QString ProgramDir()
{
    // Without an application object the result is empty, which makes Locate skip the relative
    // lookup.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// <programDir>/<relative>/printer-settings when it is a folder, else the
// configured absolute folder.
QString Locate(const QString &programDir, const char *relative, const char *configured)
{
    if (!programDir.isEmpty()) {
        const QString beside =
            QDir::cleanPath(programDir + QLatin1Char('/') + QLatin1String(relative) + kSubFolder);
        if (QFileInfo(beside).isDir())
            return beside;
    }
    // Returned without a check, so the folder may not exist.
    return QLatin1String(configured) + kSubFolder;
}

} // namespace

QString DataDirFor(const QString &programDir)
{
    return Locate(programDir, PS_BINDIR_TO_DATADIR, PS_INSTALL_FULL_DATADIR);
}

QString PrivateLibDirFor(const QString &programDir)
{
    return Locate(programDir, PS_BINDIR_TO_LIBDIR, PS_INSTALL_FULL_LIBDIR);
}

QString DataDir()
{
    return DataDirFor(ProgramDir());
}

QString PrivateLibDir()
{
    return PrivateLibDirFor(ProgramDir());
}

} // namespace InstallPaths
