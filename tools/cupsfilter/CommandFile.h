// SPDX-License-Identifier: Apache-2.0
#pragma once

// A CUPS command file (application/vnd.cups-command): the line
// "#CUPS-COMMAND", then one command per line ("Clean all",
// "PrintSelfTestPage", "ReportLevels"); other lines starting with '#' and
// blank lines are left out.

#include <QByteArray>
#include <QStringList>

namespace CupsCommandFile {

// The commands, trimmed, in order. False with `error` when the file does
// not start with the header line.
bool Parse(const QByteArray &text, QStringList &commands, QString &error);

} // namespace CupsCommandFile
