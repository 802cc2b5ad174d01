// SPDX-License-Identifier: Apache-2.0
#include "functions/SettingsDiff.h"

namespace SettingsDiff {

namespace {

// Lists where two backups disagree: it walks A and looks each item up in B, then walks B for items
// that A lacks. Items match on the exact Name and on GetInstruction without regard to case or
// outer spaces, so a changed list position is no difference.
bool SameItem(const TBackupItem &x, const TBackupItem &y)
{
    return x.Name == y.Name
        && x.GetInstruction.trimmed().compare(y.GetInstruction.trimmed(), Qt::CaseInsensitive) == 0;
}

const TBackupItem *Find(const TSettingsBackup &backup, uint8_t page, const TBackupItem &item)
{
    const TBackupPage *found = backup.FindPage(page);
    if (!found)
        return nullptr;
    for (const TBackupItem &candidate : found->Items) {
        if (SameItem(candidate, item))
            return &candidate;
    }
    return nullptr;
}

bool ValuesDiffer(const TBackupItem *a, const TBackupItem *b)
{
    if (!a || !b)
        return true;
    if (a->Reported != b->Reported)
        return true;
    // Two unreported items are equal, whatever their Value fields hold.
    return a->Reported && a->Value != b->Value;
}

} // namespace

QVector<TDiffEntry> Compare(const TSettingsBackup &a, const TSettingsBackup &b)
{
    QVector<TDiffEntry> entries;
    for (const TBackupPage &page : a.Pages) {
        for (const TBackupItem &item : page.Items) {
            const TBackupItem *other = Find(b, page.Page, item);
            if (ValuesDiffer(&item, other))
                entries.append({page.Page, item.Name, item.GetInstruction, &item, other});
        }
    }
    for (const TBackupPage &page : b.Pages) {
        for (const TBackupItem &item : page.Items) {
            // Items on both sides were already compared in the first loop, so only missing ones
            // are added here.
            if (!Find(a, page.Page, item))
                entries.append({page.Page, item.Name, item.GetInstruction, nullptr, &item});
        }
    }
    return entries;
}

} // namespace SettingsDiff
