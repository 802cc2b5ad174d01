// SPDX-License-Identifier: Apache-2.0
#pragma once

// The window shown when the program starts without a printer on a display:
// the spooler's queues (those whose model has a scheme first, with make and
// model); the chosen queue then opens in the main view.

#include "functions/PrinterChoice.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmPrinterChooser : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPrinterChooser(QWidget *parent = nullptr);

    // The queue chosen with Open (or a double click); empty before.
    QString ChosenQueue() const { return m_strChosenQueue; }

    // Fills the list from the spooler again.
    void RefreshList();

    QLabel *lblHint = nullptr;
    QTreeWidget *lstQueues = nullptr;
    QLabel *lblEmpty = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnOpen = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void CreateControls();
    void lstQueuesSelectionChanged();
    void lstQueuesDoubleClicked(QTreeWidgetItem *item);
    void btnOpenClick();

    QString m_strChosenQueue;
};
