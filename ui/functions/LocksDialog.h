// SPDX-License-Identifier: Apache-2.0
#pragma once

// Screen and paper locks: three buttons, each sending one fixed command.
// The dialog keeps its designed captions and shows no state.

#include "functions/Locks.h"

#include <QDialog>

#include <memory>

class QFrame;
class QPushButton;
class TFunctionExchange;

class TLock : public QDialog
{
    Q_OBJECT

public:
    explicit TLock(QWidget *parent = nullptr);
    ~TLock() override;

    QPushButton *btnMonitorLock = nullptr;
    QPushButton *btnPaperLock = nullptr;
    QPushButton *btnPaperBoxOpen = nullptr;
    QFrame *pnlBottom = nullptr;
    QPushButton *btnBack = nullptr;

public slots:
    void btnMonitorLockClick();
    void btnPaperLockClick();
    void btnPaperBoxOpenClick();
    void btnBackClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void FormCreate();
    void SendLockCommand(Locks::TLockCommand command);

    std::unique_ptr<TFunctionExchange> m_USBPort;
};
