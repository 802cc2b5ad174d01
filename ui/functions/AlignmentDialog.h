// SPDX-License-Identifier: Apache-2.0
#pragma once

// Alignment adjustment of the print head, one print mode at a time: print
// the calibration pattern, choose the best position, send it; model "K1B2"
// chooses the mode from a list of resolutions and can print a result
// pattern.

#include "functions/FunctionExchange.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class TFunctionExchange;

class TSliderScale;

class TfrmInkSet : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInkSet(QWidget *parent = nullptr);
    ~TfrmInkSet() override;

    QLabel *lbl1 = nullptr;
    QSlider *trckbrAdjust = nullptr;
    TSliderScale *lblAdjust = nullptr;
    QCheckBox *chkDraft = nullptr;
    QCheckBox *chkNormal = nullptr;
    QCheckBox *chkQuality = nullptr;
    QComboBox *cbbDPI = nullptr;
    QGroupBox *grp1 = nullptr;
    QLabel *lblInfo = nullptr;
    QPushButton *btnPrn = nullptr;
    QPushButton *btnSet = nullptr;
    QPushButton *btnResult = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnDefault = nullptr;

    int PrintMode() const { return m_iPrintMode; }
    int PrinterItemValue() const { return m_iPrinterItemValue; }

    bool GetItemValueFromUSBPrinterI(int &iPrinterItemValue);
    bool GetCurrentItemValueFromPrinterI();


public slots:
    void btnPrnClick();
    void btnSetClick();
    void btnResultClick();
    void btnDefaultClick();
    void btnCloseClick();
    void chkDraftClick();
    void chkNormalClick();
    void chkQualityClick();
    void cbbDPIChange(int index);
    void trckbrAdjustChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void FormCreate();
    void FormShow();
    void ArrangeForModel();
    void ChooseMode(QCheckBox *ticked, int printMode);
    void ReadAtShow();
    void PrintPattern(const QByteArray &command);
    std::function<TFunctionStatus(int &)> ValueQuery() const;
    QString ModelCode() const;

    int m_iPrintMode = 2;
    int m_iPrinterItemValue = 0;
    std::unique_ptr<TFunctionExchange> m_USBPort;
};
