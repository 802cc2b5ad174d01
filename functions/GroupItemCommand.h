// SPDX-License-Identifier: Apache-2.0
#pragma once

// The scheme-driven group of settings: the items of one sub-group page,
// their preselected values and the one command stream that sets all of
// them (enter, one set frame per chosen value, save).

#include "base/SchemeTypes.h"
#include "functions/PrinterReadiness.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace GroupItems {

// A group shows at most this many items side by side.
constexpr int kMaxGroupItems = 8;

// Page code of sub-group `iSubGroup`: iSubGroup + 127 (1 -> 128, 2 -> 129,
// 64 -> 191). False for a sub-group outside 1..64: its page would be above
// 191 or, wrapped round a byte, one of the ordinary pages.
bool SubGroupPage(int iSubGroup, uint8_t &page);

// The text of the error for such a sub-group.
QString SubGroupOutOfIndexText(int iSubGroup);

// List position that shows `value`: the last rule value equal to it, -1
// when none is.
int PreselectedPosition(const TSettingItem &item, int32_t value);

// Hex text of one item's set frame for the rule value at `listPosition`:
// the trimmed SetInstruction, the value bytes (1: one byte, 2: low byte
// first with sign and magnitude; other counts: none), a blank, the tail and
// a blank. Empty for a negative or out-of-range position.
QString BuildItemCommand(const TTagSections &settings, const TSettingItem &item, int listPosition);

// Enter instruction, a blank, BuildItemCommand of each item with its
// position (at most kMaxGroupItems), then the save instruction.
QString BuildGroupCommand(const TTagSections &settings, const QVector<TSettingItem> &items,
                          const QVector<int> &positions);

// Reads all values of page `page` from the printer when it is on line on a
// USB port (every item's ValueCurrent). False otherwise: nothing is read.
bool ReadGroupValues(const QString &printerName, uint8_t page);

enum class TSendResult {
    Sent,
    NotReady,     // not found, off line or busy: `refusal` tells which
    NotUsbPort,   // the stream goes to USB printers only: nothing sent
    Failed,       // no USB printer on the port, or the write failed
};

// Sends the hex command text to the USB printer of the printer's port, after
// the checks before an action (port on line, not busy).
TSendResult SendGroupCommand(const QString &printerName, IPortStatusReader &status,
                             const QString &commandText, TReadiness &refusal);

} // namespace GroupItems
