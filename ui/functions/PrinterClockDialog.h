// SPDX-License-Identifier: Apache-2.0
#pragma once

// The printer's internal clock: shown when the dialog opens and on
// request, and set to this computer's local time.

#include <QDialog>

#include <memory>

class QDateTime;
class QFrame;
class QGroupBox;
class QLabel;
class TLinkLabel;
class QPushButton;
class TFunctionExchange;

class TTime : public QDialog
{
    Q_OBJECT

public:
    explicit TTime(QWidget *parent = nullptr);
    ~TTime() override;

    QLabel *lblDateInfo = nullptr;
    QLabel *pnlDate = nullptr;
    QPushButton *btnSetDate = nullptr;
    QPushButton *btnGetDate = nullptr;
    QGroupBox *grp1 = nullptr;
    QLabel *lblInfo = nullptr;
    QLabel *lbl1 = nullptr;
    TLinkLabel *lblWeb = nullptr;
    QFrame *pnlBottom = nullptr;
    QPushButton *btnReturn = nullptr;

    // Shows the printer's clock; the argument is left as it is.
    bool GetItemValueFromUSBPrinterI(int &iPrinterItemValue);

    // "yyyy/mm/dd hh:nn:ss" with the system's date and time separators.
    static QString ClockText(const QDateTime &clock);

public slots:
    void btnGetDateClick();
    void btnSetDateClick();
    void btnReturnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void FormCreate();

    std::unique_ptr<TFunctionExchange> m_USBPort;
};
