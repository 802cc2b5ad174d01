// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/GroupDialogs.h"

#include "ui/functions/GroupItemDialog.h"
#include "ui/functions/InvoiceTypeGroupDialog.h"
#include "ui/main/AboutBox.h"

#include <QPointer>

namespace GroupDialogs {

namespace {
// Keeps one instance of each group dialog and creates it when it is missing. The pointers are
// guarded: when an owner is destroyed and takes its dialog along, they become null and the next
// request builds a new one.
QPointer<TFormSetGroupItem> g_FormSetGroupItem;
QPointer<TfrmInvoiceType_SetGruop> g_frmInvoiceType_SetGruop;
} // namespace

// A dialog that exists already keeps its present owner, whatever `owner` says.
void Create(QWidget *owner)
{
    if (!owner)
        owner = AboutWindow();
    if (!g_FormSetGroupItem)
        g_FormSetGroupItem = new TFormSetGroupItem(owner);
    if (!g_frmInvoiceType_SetGruop)
        g_frmInvoiceType_SetGruop = new TfrmInvoiceType_SetGruop(owner);
}

TFormSetGroupItem *GroupItemDialog()
{
    if (!g_FormSetGroupItem)
        g_FormSetGroupItem = new TFormSetGroupItem(AboutWindow());
    return g_FormSetGroupItem;
}

TfrmInvoiceType_SetGruop *InvoiceTypeDialog()
{
    if (!g_frmInvoiceType_SetGruop)
        g_frmInvoiceType_SetGruop = new TfrmInvoiceType_SetGruop(AboutWindow());
    return g_frmInvoiceType_SetGruop;
}

} // namespace GroupDialogs
