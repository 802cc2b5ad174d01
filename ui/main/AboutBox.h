// SPDX-License-Identifier: Apache-2.0
#pragma once

// The about window: the program's name and version, its licence and the
// version of the scheme in use; opened from the main view's "i" button.
// Start-up also creates it, never shown, as the owner of start-up's error
// boxes and the main window of the silent run modes.

#include <QDialog>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QLabel *lblProductName = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblLicence = nullptr;
    QLabel *lblScheme = nullptr;
    QPushButton *btnOK = nullptr;

    // Fills the texts in the program's language and from the scheme loaded.
    void ShowTexts();

protected:
    void showEvent(QShowEvent *event) override;
};

// The process's about window, created on first use; it lives until the
// process ends (or until someone deletes it, then the next call makes a new one).
TAboutBox *AboutWindow();

// The program's version.
QString ProgramVersion();
