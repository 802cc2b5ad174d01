#pragma once

// Backups for the commands backup, restore and diff: taken from a queue or
// read from a file, and the way an item is named in their output.

#include "functions/SettingsBackup.h"

#include <QString>
#include <QTextStream>

namespace CliBackup {

// Opens the queue and reads every backup page from it. False with a message.
bool FromQueue(const QString &queue, TSettingsBackup &backup, QTextStream &err);

// A file when the word names an existing file or contains a "/", else a queue.
bool IsFileArgument(const QString &word);

// From a file or a queue, as IsFileArgument decides.
bool FromFileOrQueue(const QString &word, TSettingsBackup &backup, QTextStream &err);

// "PAGE:INDEX NAME [GET]" of an item.
QString ItemLabel(uint8_t page, const TBackupItem &item);

// "TITLE (VALUE)", or "not reported".
QString ValueText(const TBackupItem &item);

} // namespace CliBackup
