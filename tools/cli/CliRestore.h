// SPDX-License-Identifier: Apache-2.0
#pragma once

// Writing values to a printer the way a restore does, shared by "restore"
// (a backup file) and "set QUEUE NAME=VALUE..." (values by name): the
// printer's readiness and the per-printer lock, the pages read, every
// value checked before the first byte, one stream per page with its result
// printed (and flushed) as soon as its read-back confirms it or fails, a
// stop on the first page not confirmed, and SIGINT/SIGTERM acted on
// between pages.

#include "functions/SettingsBackup.h"

#include <QString>
#include <QTextStream>

struct TCliRestoreOptions
{
    QString Action;          // "restore" or "set": the lock's holder text
    bool DryRun = false;     // checks only: prints what would change, sends nothing
    bool IgnoreQueuedJobs = false;   // write although a print job waits
    bool OtherModel = false;         // items the printer's scheme lacks are skipped
    bool Json = false;       // one JSON document at the end instead of lines
};

namespace CliRestore {

// `backup` onto the queue whose scheme is loaded (CliQueue::Open). Returns
// the exit code: 0 all written (or, dry, nothing would fail), 1 nothing
// written or refused, 3 incomplete, 130/143 stopped by a signal.
int Run(const QString &queue, const TSettingsBackup &backup, const TCliRestoreOptions &options,
        QTextStream &out, QTextStream &err);

} // namespace CliRestore
