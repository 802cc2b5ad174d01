// SPDX-License-Identifier: Apache-2.0
#pragma once

// Comparing two backups (each taken from a file or read from a printer):
// items are matched by page, Name and GetInstruction.

#include "functions/SettingsBackup.h"

#include <QVector>

struct TDiffEntry
{
    uint8_t Page = 0;
    QString Name;
    QString GetInstruction;
    const TBackupItem *A = nullptr;   // nullptr: the item is not on that side
    const TBackupItem *B = nullptr;
};

namespace SettingsDiff {

// The items whose values differ: reported on one side only, with different
// values, or present on one side only. In the order of A, then B's extras.
// The entries point into `a` and `b`, which must outlive them.
QVector<TDiffEntry> Compare(const TSettingsBackup &a, const TSettingsBackup &b);

} // namespace SettingsDiff
