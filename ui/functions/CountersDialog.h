// SPDX-License-Identifier: Apache-2.0
#pragma once

// Print counters and ink: the remaining black and red ink and the page
// counts, each with a button that asks the printer again. The figures are
// asked when the dialog shows.

#include "functions/Counters.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class TLinkLabel;
class QLineEdit;
class QPushButton;
class TFunctionExchange;

class TInquiry : public QDialog
{
    Q_OBJECT

public:
    explicit TInquiry(QWidget *parent = nullptr);
    ~TInquiry() override;

    QGroupBox *grpInk = nullptr;
    QPushButton *btnInk = nullptr;
    QPushButton *btnRedInk = nullptr;
    QLineEdit *edtBInk = nullptr;
    QLineEdit *edtRInk = nullptr;
    QGroupBox *grpPage = nullptr;
    QPushButton *btnTPage = nullptr;
    QPushButton *btnPage = nullptr;
    QPushButton *btnRedPage = nullptr;
    QLineEdit *edtTPage = nullptr;
    QLineEdit *edtBoxPage = nullptr;
    QLineEdit *edtRedPage = nullptr;
    QGroupBox *grp1 = nullptr;
    QLabel *lblInfo = nullptr;
    TLinkLabel *lblWeb = nullptr;
    QPushButton *btnClose = nullptr;

public slots:
    void btnInkClick();
    void btnRedInkClick();
    void btnPageClick();
    void btnTPageClick();
    void btnRedPageClick();
    void lblWebClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void FormCreate();
    void FormShow();
    // Clears the box, asks for the figure and shows it.
    void ShowFigure(Counters::TKind kind, QLineEdit *box);

    uint32_t m_iPrinterItemValue = 0;
    std::unique_ptr<TFunctionExchange> m_USBPort;
};
