// SPDX-License-Identifier: Apache-2.0
#pragma once

// Modal entry of the serial number of a new print head. The accepted
// number goes to the program-wide head serial string (g_strHeadSN), which
// the head-change guide reads; it is empty when nothing valid was entered.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTimer;

class THeadSNForm : public QDialog
{
    Q_OBJECT

public:
    explicit THeadSNForm(QWidget *parent = nullptr);

    // Accepted lengths of a serial number.
    static constexpr int kMinLength = 7;
    static constexpr int kMaxLength = 16;
    // OK is enabled once more characters than this have been typed.
    static constexpr int kEnableAbove = 7;

    QLineEdit *edtSN = nullptr;
    QPushButton *btnOK = nullptr;
    QTimer *tmrEnBtn = nullptr;

    void tmrEnBtnTimer();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void FormCreate();
    void FormShow();
    void RejectSerial();
};
