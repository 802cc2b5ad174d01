// SPDX-License-Identifier: Apache-2.0
#pragma once

// The waiting window shown while the program talks to the printer.
//
// Two uses: shown non-modally (show()) while the caller works and hidden
// and freed when the work is done; or, with tmrClose given a short
// interval, shown modally (exec()) as a timed pause that ends when the
// close timer fires. The user cannot close it: it has no close button and
// ignores Escape. Its timers advance only while the caller lets events be
// processed.

#include <QDialog>

class QLabel;
class QTimer;

class TfrmWaiting : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmWaiting(QWidget *parent = nullptr);

    // Designed interval of the close timer: a safety stop after 2.5 hours.
    static constexpr int kDesignedCloseInterval = 9000000;
    static constexpr int kDotInterval = 500;
    static constexpr int kMaxDots = 6;

    QLabel *lblWaiting = nullptr;
    QLabel *lblDot = nullptr;
    QTimer *tmrWaiting = nullptr;
    QTimer *tmrClose = nullptr;

    // Time shown under the dots during a long maintenance wait ("mm:ss"),
    // so that a wait of many minutes visibly goes on. Hidden until set.
    QLabel *lblElapsed = nullptr;
    void ShowSecondsElapsed(int seconds);

    int WaitingDots() const { return m_nWaitingDot; }

    // What the window says: the printer is being read (the designed use),
    // or it is working on an action (cleaning, a change, a print).
    enum class TAction { Reading, Working };
    void ShowAction(TAction action);

    void tmrWaitingTimer();
    void tmrCloseTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void CreateControls();
    void FitToText(int designedWidth);
    int MaxTextWidth() const;
    void PlaceOnScreen();

    int m_nWaitingDot = 0;
};

// Keeps a waiting window up about half a second after a successful read:
// 51 times yield, process pending events, sleep 10 ms. Run it under the
// caller's exchange guard.
void PauseAfterRead();

// True when characters 10 and 11 (counting from 1) of the printer name are
// "IP": such printers are busy working rather than being read.
bool IsWorkingPrinterName(const QString &printerName);

// Lets the menu download (scheme layer) show this window while it runs.
// Safe to call more than once.
void InstallMenuDownloadWaiting();
