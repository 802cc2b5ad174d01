// SPDX-License-Identifier: Apache-2.0
#include "ui/main/DiagnosticFlag.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DiagnosticFlag {

QString Path()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("printer-settings/QYDebug"));
}

bool Exists()
{
    // The disk is asked at each call, so a file added or removed while the program runs counts
    // from the next call.
    return QFileInfo(Path()).isFile();
}

} // namespace DiagnosticFlag
