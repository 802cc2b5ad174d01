// SPDX-License-Identifier: Apache-2.0
#pragma once

// The window shown when the program starts without a printer on a display:
// the spooler's queues (those whose model has a scheme first, with make and
// model, state and ink levels), then the attached printers of an installed
// model that have no queue yet, which "Add printer" sets up in CUPS; the
// chosen queue then opens in the main view. The lists and the set-up are in
// functions/PrinterChoice and functions/QueueSetup.

#include "functions/PrinterChoice.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QTimer;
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

    // Fills the list from the spooler and the attached printers again.
    void RefreshList();
    // What Refresh does: asks the queues whose ink levels are missing or
    // older than the list for fresh ones (a ReportLevels command job), fills
    // the list again, and again each second until their levels came (at
    // most kLevelWaitSeconds).
    void RefreshWithLevels();
    // The queues Refresh asked for levels and whose answer is still awaited.
    QStringList AwaitedLevels() const { return m_AwaitedLevels; }

    static constexpr int kLevelWaitSeconds = 30;

    // Columns of lstQueues.
    enum { colPrinter, colModel, colState, colInk };

    QLabel *lblHint = nullptr;
    QTreeWidget *lstQueues = nullptr;
    QLabel *lblEmpty = nullptr;
    QLabel *lblAttached = nullptr;   // shown while attached printers wait for a queue
    QLabel *lblStatus = nullptr;     // what the last "Add printer" did
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnOpen = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void CreateControls();
    void AddQueueRow(const TPrinterChoice &choice);
    void AddAttachedRow(const TAttachedChoice &choice, int index);
    const TAttachedChoice *SelectedAttached() const;
    void SelectQueue(const QString &queue);
    void lstQueuesSelectionChanged();
    void lstQueuesDoubleClicked(QTreeWidgetItem *item);
    void btnOpenClick();
    void btnAddClick();

    void LevelTimerTick();

    QString m_strChosenQueue;
    QVector<TAttachedChoice> m_Attached;
    QVector<TPrinterChoice> m_Queues;
    qint64 m_ListTime = 0;         // when the list was filled (seconds since 1970)
    QStringList m_AwaitedLevels;
    qint64 m_LevelsAskedAt = 0;
    int m_LevelTicks = 0;
    QTimer *m_LevelTimer = nullptr;
};
