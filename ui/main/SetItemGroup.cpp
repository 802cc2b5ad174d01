// SPDX-License-Identifier: Apache-2.0
// The hand-over after a group item's value was written: the value chose a
// group of further settings, shown in its own dialog over this one.

#include "ui/main/SetItem.h"

#include "ui/functions/GroupDialogParts.h"
#include "ui/functions/GroupDialogs.h"
#include "ui/functions/GroupItemDialog.h"
#include "ui/functions/InvoiceTypeGroupDialog.h"

namespace {
// The document-type sub-group: values from "Card" on open the invoice-type
// dialog, the others the scheme's sub-group page.
constexpr int kInvoiceSubGroup = 64;
constexpr int kFirstInvoiceValue = 3;
} // namespace

void TfrmSetItem::OpenGroupDialog(const TSettingItem &item, int index)
{
    const QString caption = item.RuleValues.TitleAt(index);
    if (item.iSubGroup == kInvoiceSubGroup && index >= kFirstInvoiceValue) {
        TfrmInvoiceType_SetGruop *dialog = GroupDialogs::InvoiceTypeDialog();
        dialog->ArrangeForValue(index);
        dialog->setWindowTitle(caption);
        GroupDialogParts::ExecOver(dialog, this);
        return;
    }
    TFormSetGroupItem *dialog = GroupDialogs::GroupItemDialog();
    if (dialog->SetParameters(caption, item.iSubGroup))
        GroupDialogParts::ExecOver(dialog, this);
}
