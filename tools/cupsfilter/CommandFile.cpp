// SPDX-License-Identifier: Apache-2.0
#include "tools/cupsfilter/CommandFile.h"

namespace CupsCommandFile {

// Turns the text of a command file into its list of commands; the caller's list is cleared first,
// so a bad header leaves it empty, and a file with nothing but the header succeeds with no
// commands.
bool Parse(const QByteArray &text, QStringList &commands, QString &error)
{
    commands.clear();
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || !lines.first().trimmed().startsWith("#CUPS-COMMAND")) {
        error = QStringLiteral("the job is not a CUPS command file (no #CUPS-COMMAND line)");
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        commands.append(QString::fromUtf8(line));
    }
    return true;
}

} // namespace CupsCommandFile
