#pragma once

// The about window. Start-up creates it but never shows it: it is the owner
// window of start-up's error boxes, and the main window of the silent run
// modes.

#include <QDialog>

class QLabel;

class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QLabel *lblProductName = nullptr;
    QLabel *lblVersion = nullptr;
};

// The process's about window, created on first use; it lives until the
// process ends (or until someone deletes it, then the next call makes a new one).
TAboutBox *AboutWindow();
