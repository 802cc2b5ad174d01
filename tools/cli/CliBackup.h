// SPDX-License-Identifier: Apache-2.0
#pragma once

// Backups for the commands backup, restore and diff: taken from a queue or
// read from a file, and the way an item is named in their output.

#include "functions/SettingsBackup.h"

#include <QString>
#include <QTextStream>

namespace CliBackup {

// Opens the queue and reads every backup page from it. False with a message.
bool FromQueue(const QString &queue, TSettingsBackup &backup, QTextStream &err);

// "queue:NAME" is a queue and "file:PATH" a file. A bare word is a file
// when it contains a "/" or names an existing file, else a queue; a bare
// word that names both an existing file and a queue is refused as
// ambiguous. False with a message.
bool FromFileOrQueue(const QString &word, TSettingsBackup &backup, QTextStream &err);

// "PAGE:INDEX NAME [GET]" of an item (on one line).
QString ItemLabel(uint8_t page, const TBackupItem &item);

// "TITLE (VALUE)", or "not reported".
QString ValueText(const TBackupItem &item);

} // namespace CliBackup
