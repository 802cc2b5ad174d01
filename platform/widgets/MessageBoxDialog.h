#pragma once

// The production message box: a QMessageBox, modal, over its owner.
namespace MessageBoxDialog {

// Makes MessageBox::Show use the dialog (needs a QApplication).
void Install();

} // namespace MessageBoxDialog
