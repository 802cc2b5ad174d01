// SPDX-License-Identifier: Apache-2.0
#pragma once

// The production message box: a QMessageBox, modal, centred on the window
// it concerns. A progress window (one with the property kProgressProperty
// set) steps aside while a box is up, so that the box is never drawn over
// a window that still says it is working.
namespace MessageBoxDialog {

constexpr const char *kProgressProperty = "messageBoxHidesMe";

// Makes MessageBox::Show use the dialog (needs a QApplication).
void Install();

} // namespace MessageBoxDialog
