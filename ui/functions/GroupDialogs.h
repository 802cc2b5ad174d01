// SPDX-License-Identifier: Apache-2.0
#pragma once

// The one instance of each group dialog for the whole run. Run mode 1
// creates both at start; elsewhere the first use creates them. They are
// owned by the window given at creation (run mode 1: the item dialog, the
// main window) or by the about window, which lives until the process ends.

class QWidget;
class TFormSetGroupItem;
class TfrmInvoiceType_SetGruop;

namespace GroupDialogs {

// Creates whichever of the two does not exist yet, owned by `owner`.
void Create(QWidget *owner);

// The instance, created on first use.
TFormSetGroupItem *GroupItemDialog();
TfrmInvoiceType_SetGruop *InvoiceTypeDialog();

} // namespace GroupDialogs
