// SPDX-License-Identifier: Apache-2.0
// A backup taken from the printer: one page read per page that has items.

#include "functions/SettingsBackup.h"

#include "comm/PortFault.h"
#include "scheme/SchemeOptions2.h"

namespace SettingsBackup {

// Takes a backup from a printer by refreshing the scheme model page by page and then copying the
// model's values. The copy starts only after every needed page was read, so a failed read leaves
// the backup untouched, though pages read before it have already updated the model.
bool ReadFromPrinter(TSchemeOptions2 &scheme, int usbPrinter, TSettingsBackup &backup,
                     QString &error)
{
    for (const uint8_t page : BackupPages()) {
        if (scheme.GetItemLength(page) > 0 && !scheme.GetPrinterValues_ForPage(usbPrinter, page)) {
            error = PortFaultTextOr(QStringLiteral("the printer did not answer the read of page %1").arg(page));
            return false;
        }
    }
    FillFromModel(scheme, backup);
    return true;
}

void FillFromModel(const TSchemeOptions2 &scheme, TSettingsBackup &backup)
{
    const TTagSections settings = scheme.GlobalInfos();
    // Queue, SchemeFile and Taken are not set here; they keep what the caller put there.
    backup.PrinterName = settings.PrinterName;
    backup.SettingCommand = settings.SettingCommand;
    backup.Pages.clear();
    for (const uint8_t code : BackupPages()) {
        TBackupPage page;
        page.Page = code;
        for (int32_t i = 0; i < scheme.GetItemLength(code); ++i) {
            TSettingItem item;
            scheme.GetItem(code, i, item);
            TBackupItem entry;
            entry.Index = i;
            entry.Name = item.Name;
            entry.GetInstruction = item.GetInstruction;
            // The marker means no value was read. It is never stored as a value: Value stays 0 and
            // Reported says so.
            entry.Reported = item.ValueCurrent != kNotReadMarker;
            if (entry.Reported) {
                entry.Value = item.ValueCurrent;
                entry.Title = scheme.GetTitleFromValue(code, i, item.ValueCurrent);
            }
            page.Items.append(entry);
        }
        if (!page.Items.isEmpty())
            backup.Pages.append(page);
    }
}

} // namespace SettingsBackup
