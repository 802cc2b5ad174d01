// SPDX-License-Identifier: Apache-2.0
#pragma once

// Ink dry time: a track bar of five steps (0 to 2 s) read from the printer
// when the dialog shows, and sent with the Set button.

#include <QDialog>

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class TFunctionExchange;
class TSliderScale;

class TInkDry : public QDialog
{
    Q_OBJECT

public:
    explicit TInkDry(QWidget *parent = nullptr);
    ~TInkDry() override;

    QFrame *pnlDry = nullptr;
    QGroupBox *grpInfo = nullptr;
    QLabel *lblInfo = nullptr;
    QLabel *lblTitle = nullptr;
    QSlider *trckbrTime = nullptr;
    TSliderScale *lblTime = nullptr;
    QPushButton *btnSet = nullptr;
    QPushButton *btnRead = nullptr;
    QPushButton *btnReturn = nullptr;

    int PrinterItemValue() const { return m_iPrinterItemValue; }

    // One query; true when it went through, and only then is the value set.
    bool GetItemValueFromUSBPrinterI(int &iPrinterItemValue);
    bool GetCurrentItemValueFromPrinterI();

public slots:
    void btnSetClick();
    void btnReadClick();
    void btnReturnClick();
    void trckbrTimeChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void FormCreate();
    void FormShow();
    void FitButtons();

    int m_iPrinterItemValue = 0;
    std::unique_ptr<TFunctionExchange> m_USBPort;
};
