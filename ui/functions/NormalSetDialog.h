// SPDX-License-Identifier: Apache-2.0
#pragma once

// Normal set: the item's own command sent unchanged; on a USB printer the
// reply bytes the item names are shown.

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

class TNormalSet : public QDialog
{
    Q_OBJECT

public:
    explicit TNormalSet(QWidget *parent = nullptr);
    ~TNormalSet() override;

    QFrame *pnlTop = nullptr;
    QGroupBox *grpInfo = nullptr;
    QLabel *lblInfo = nullptr;
    QLabel *lblReturnInfo = nullptr;
    QLabel *lblReturn = nullptr;
    QFrame *pnlBottom = nullptr;
    QPushButton *btnSet = nullptr;
    QPushButton *btnCancel = nullptr;

    // The reply bytes shown, "HH " each.
    QString PrinterItemValue() const { return m_iPrinterItemValue; }

public slots:
    void btnSetClick();
    void btnCancelClick();

private:
    void CreateControls();
    void FormCreate();

    QString m_iPrinterItemValue;
};
