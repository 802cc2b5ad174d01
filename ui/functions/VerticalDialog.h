// SPDX-License-Identifier: Apache-2.0
#pragma once

// Vertical print position: a test pattern and a track bar on the fine or
// the coarse scale, chosen by the item that opened the dialog. The value is
// read at show only on USB ports.

#include "functions/Vertical.h"

#include <QDialog>

#include <functional>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class TFunctionExchange;

class TSliderScale;

class THorizontal : public QDialog
{
    Q_OBJECT

public:
    explicit THorizontal(QWidget *parent = nullptr);
    ~THorizontal() override;

    QLabel *lblpValue = nullptr;
    QGroupBox *grpType1 = nullptr;
    QSlider *trckbrpValue = nullptr;
    TSliderScale *lblValue = nullptr;
    QGroupBox *grpType2 = nullptr;
    QSlider *trckbrpValue2 = nullptr;
    TSliderScale *lblValue2 = nullptr;
    QGroupBox *grpInfo = nullptr;
    QLabel *lblInfo = nullptr;
    QPushButton *btnPrn = nullptr;
    QPushButton *btnSet = nullptr;
    QPushButton *btnReturn = nullptr;

    Vertical::TScale Scale() const { return m_Scale; }
    // The track bar of the scale in use.
    QSlider *ScaleBar() const;
    int PrinterItemValue() const { return m_iPrinterItemValue; }

    bool GetItemValueFromUSBPrinterI(int &iPrinterItemValue);
    bool GetCurrentItemValueFromPrinterI();

public slots:
    void btnPrnClick();
    void btnSetClick();
    void btnReturnClick();
    void trckbrpValueChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void FormCreate();
    void FormShow();
    std::function<TFunctionStatus(int &)> ValueQuery() const;

    Vertical::TScale m_Scale = Vertical::TScale::Coarse;
    int m_iPrinterItemValue = 0;
    std::unique_ptr<TFunctionExchange> m_USBPort;
};
