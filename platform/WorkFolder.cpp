// SPDX-License-Identifier: Apache-2.0
#include "platform/WorkFolder.h"

#include "platform/Trace.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace WorkFolder {
namespace {

// Picks a folder that only this user can enter and turns printer names into file names for it.
// Prepare asks PrivateBase, which tries RuntimeBase first and TemporaryBase after it; both accept
// a folder only if IsPrivateFolder does. The output arguments are assigned only on success.
const char *const kWorkFolderName = "Quillory Printer";

// A folder of our own: a real directory (not a link), owned by this user,
// with no access for the group or others.
bool IsPrivateFolder(const QString &path)
{
    struct stat info {};
    // lstat looks at a link itself, so a link to a directory fails S_ISDIR below.
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Mode 0700 & 077 is 0 and passes; 0750 leaves 050 and fails.
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

bool RuntimeBase(QString &base)
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (runtime.isEmpty())
        return false;
    if (!QDir::isAbsolutePath(runtime) || !IsPrivateFolder(runtime)) {
        PS_TRACE("XDG_RUNTIME_DIR %s is not a private folder; not used", qUtf8Printable(runtime));
        return false;
    }
    base = QDir::cleanPath(runtime);
    return true;
}

bool TemporaryBase(QString &base)
{
    const QString path = QDir::cleanPath(QDir::tempPath()) + "/printer-settings-"
                         + QString::number(getuid());
    const QByteArray native = QFile::encodeName(path);
    // A folder that already exists is no failure yet; the check below decides by its owner and
    // mode.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    if (!IsPrivateFolder(path)) {
        PS_TRACE("%s is not a private folder of this user; refused", native.constData());
        return false;
    }
    base = path;
    return true;
}

} // namespace

bool PrivateBase(QString &base)
{
    return RuntimeBase(base) || TemporaryBase(base);
}

bool Prepare(QString &folder)
{
    QString base;
    if (!PrivateBase(base))
        return false;
    const QString path = base + "/" + kWorkFolderName;
    if (!QDir().mkpath(path))
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    folder = path + "/";
    return true;
}

QString SafeFileName(const QString &printerName)
{
    QString name = printerName;
    for (QChar &c : name)
        if (c == u'/' || c == QChar(0))
            c = u'_';
    // Runs after the slashes are replaced: "../x" is ".._x" by now and ends as "___x", while "a.b"
    // keeps its dot.
    for (QChar &c : name) {
        if (c != u'.')
            break;
        c = u'_';
    }
    return name;
}

} // namespace WorkFolder
