// SPDX-License-Identifier: Apache-2.0
#include "SchemeTestSupport.h"

#include <QFile>

namespace schemetest {

// Puts test files in a temporary folder; WriteText converts its text and hands the bytes to Write.
QString TScratch::Write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QString TScratch::WriteText(const QString &name, const QString &text)
{
    QString crlf = text;
    // Expects bare LF input; an existing CR LF would become CR CR LF.
    crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return Write(name, QByteArray("\xEF\xBB\xBF") + crlf.toUtf8());
}

} // namespace schemetest
