// SPDX-License-Identifier: Apache-2.0
#pragma once

// Restoring a backup onto a printer, all or nothing where it can be
// checked: backup items are matched to the printer's scheme by Name and
// GetInstruction on the same page (never by index), and every value,
// duplicate and unknown item is checked against the values the printer
// holds before the first byte is sent. Only values that differ are
// written, one enter ... save stream per page; each page is read back and
// its result handed on before the next page is sent. The first page whose
// write is not confirmed ends the restore: its written items are unknown,
// the items of later pages are not sent.

#include "functions/SettingsBackup.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class TSchemeOptions2;
struct TSettingItem;

enum class TRestoreStatus {
    Changed,     // written, and the printer now reports the backup's value
    Unchanged,   // the printer already held the backup's value
    Failed,      // refused before sending, or the printer reports another value after the write
    Skipped,     // not restorable and not asked for: no value kept, or not in the scheme (forced)
    Unknown,     // sent, but the write was not confirmed
    NotSent      // to be written, but the restore stopped before its page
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
    QString Reason;              // why skipped, failed, unknown or not sent
};

// How a restore ended.
enum class TRestoreEnd {
    Written,        // every entry changed or unchanged (or skipped)
    NothingWritten, // the first write failed and the printer confirms it holds the old values
    Incomplete,     // part was written, or may have been
    Stopped         // a stop was asked for between pages
};

struct TRestoreProgress
{
    // Asked before each page is sent; true ends the restore there.
    std::function<bool()> StopRequested;
    // Called once per page, in order, when its entries are final.
    std::function<void(uint8_t page)> PageDone;
};

namespace SettingsRestore {

// True when `value` is one the item can be set to by this program: one of
// its rule values, a value within a range rule between its steps (a
// measured value), a value a function dialog writes to it (see
// ModelTables), or for 3-byte flag items a mask of its flags' bits.
bool ValueAllowed(const TSettingItem &item, int32_t value);

// Every entry of the backup checked against the values the model holds now
// (the printer's, after page reads). Entries to write get Write; the others
// get their final status: Unchanged, Skipped, or Failed with the reason
// (cannot be set, a value the item does not take, an item twice in the
// backup, an item not in this printer's scheme unless `skipUnknown`).
QVector<TRestoreEntry> Plan(const TSchemeOptions2 &scheme, const TSettingsBackup &backup,
                            bool skipUnknown);

// A plan with a Failed entry must not be sent.
bool Refused(const QVector<TRestoreEntry> &entries);

// The pages of the entries that are in the printer's scheme.
QVector<uint8_t> PagesToRead(const QVector<TRestoreEntry> &entries);
// Every page of the entries, in backup order.
QVector<uint8_t> PagesInOrder(const QVector<TRestoreEntry> &entries);

// One stream for a page: EnterInstruction, the set frame of every entry of
// that page marked Write (SetInstruction, value bytes, InstructionTail),
// SaveInstruction, as hex text. Empty when nothing of the page is written.
QString PageStream(const TSchemeOptions2 &scheme, const QVector<TRestoreEntry> &entries,
                   uint8_t page);

// Reads the pages of the backup from USB printer `usbPrinter` and plans.
// False with a reason, and nothing sent, when a page cannot be read.
bool ReadAndPlan(TSchemeOptions2 &scheme, int usbPrinter, const TSettingsBackup &backup,
                 bool skipUnknown, QVector<TRestoreEntry> &entries, QString &error);

// Sends a plan that is not refused, page by page, as described above.
TRestoreEnd Write(TSchemeOptions2 &scheme, int usbPrinter, QVector<TRestoreEntry> &entries,
                  const TRestoreProgress &progress);

} // namespace SettingsRestore
