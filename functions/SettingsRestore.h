#pragma once

// Restoring a backup onto a printer: backup items are matched to the
// printer's scheme by Name and GetInstruction on the same page (never by
// index), only values that differ from what the printer holds are written,
// one enter ... save stream per page, and every page is read back to
// report each item.

#include "functions/SettingsBackup.h"

#include <QString>
#include <QVector>

#include <cstdint>

class TSchemeOptions2;
struct TSettingItem;
struct TTagSections;

enum class TRestoreStatus {
    Changed,     // written, and the printer now reports the backup's value
    Unchanged,   // the printer already held the backup's value, and still does
    Failed,      // the printer does not hold the backup's value afterwards
    Skipped      // not restorable: not in this printer's scheme, or no value kept
};

struct TRestoreEntry
{
    uint8_t Page = 0;
    TBackupItem Backup;          // the item as the backup has it
    int32_t Index = -1;          // in the printer's scheme; -1 when not there
    bool HasBefore = false;      // the printer reported a value before
    int32_t Before = 0;
    bool Write = false;          // part of the page's stream
    bool HasAfter = false;       // the printer reported a value afterwards
    int32_t After = 0;
    TRestoreStatus Status = TRestoreStatus::Skipped;
    QString Reason;              // why skipped or failed
};

namespace SettingsRestore {

// True when `value` is one the item can be set to: one of its rule values,
// or for 3-byte flag items a mask of its flags' bits.
bool ValueAllowed(const TSettingItem &item, int32_t value);

// What to do for every backup item, from the values the model holds now
// (the printer's, after page reads). Skipped and refused items get their
// status and reason; the others are decided by Conclude.
QVector<TRestoreEntry> Plan(const TSchemeOptions2 &scheme, const TSettingsBackup &backup);

// The pages of the plan that are in the printer's scheme.
QVector<uint8_t> PagesToRead(const QVector<TRestoreEntry> &entries);

// One stream for a page: EnterInstruction, the set frame of every entry of
// that page marked Write (SetInstruction, value bytes, InstructionTail),
// SaveInstruction, as hex text. Empty when nothing of the page is written.
QString PageStream(const TSchemeOptions2 &scheme, const QVector<TRestoreEntry> &entries,
                   uint8_t page);

// Statuses from the values the model holds after the read-back; entries
// of a page in `unreadPages` fail.
void Conclude(const TSchemeOptions2 &scheme, QVector<TRestoreEntry> &entries,
              const QVector<uint8_t> &unreadPages, const QVector<uint8_t> &unsentPages);

// The whole restore on USB printer `usbPrinter`: read the pages, plan, and
// unless `dryRun` send one stream per page and read every page back. False
// with a reason, and nothing sent, when a page cannot be read first.
bool Run(TSchemeOptions2 &scheme, int usbPrinter, const TSettingsBackup &backup, bool dryRun,
         QVector<TRestoreEntry> &entries, QString &error);

// No entry failed.
bool Succeeded(const QVector<TRestoreEntry> &entries);

} // namespace SettingsRestore
