// SPDX-License-Identifier: Apache-2.0
#pragma once

// A spooler double for the comm tests: printers are a map of name to level-2
// information; raw jobs are recorded. It installs itself for its lifetime.

#include "platform/Spooler.h"

#include <QMap>
#include <QStringList>

class TFakeSpooler : public ISpooler
{
public:
    TFakeSpooler() { SetSpooler(this); }
    ~TFakeSpooler() override { SetSpooler(nullptr); }

    void AddPrinter(const QString &name, const QString &port, const QString &driver = "Quillory RV-218",
                    bool offline = false)
    {
        m_printers[name] = TPrinterInfo{port, driver, offline};
    }

    bool PrinterExists(const QString &printerName) override { return m_printers.contains(printerName); }
    bool GetPrinterInfo(const QString &printerName, TPrinterInfo &info) override
    {
        if (!m_printers.contains(printerName))
            return false;
        info = m_printers.value(printerName);
        return true;
    }
    int ActiveJobCount(const QString &printerName, int limit) override
    {
        return m_printers.contains(printerName) ? qMin(limit, m_activeJobs.value(printerName)) : -1;
    }
    bool SendRawJob(const QString &printerName, const QString &documentName, const QByteArray &data) override
    {
        m_jobs.append(printerName + "|" + documentName + "|" + QString::fromLatin1(data.toHex()));
        return m_acceptJobs;
    }
    bool SendCommandJob(const QString &printerName, const QStringList &commands) override
    {
        m_commandJobs.append(printerName + "|" + commands.join(','));
        return m_printers.contains(printerName);
    }
    QString DriverDirectory() override { return m_driverDirectory; }
    QVector<TQueueInfo> ListPrinters() override
    {
        QVector<TQueueInfo> queues;
        for (auto it = m_printers.cbegin(); it != m_printers.cend(); ++it) {
            TQueueInfo queue = m_queueStates.value(it.key());
            queue.Name = it.key();
            queue.Info = it.value();
            queues.append(queue);
        }
        return queues;
    }
    QString DriverForModel(const QString &makeAndModel) override { return m_drivers.value(makeAndModel); }
    // Records the request; a queue the answer confirms is added with the
    // make and model its driver stands for.
    TSpoolerResult AddQueue(const TNewQueue &queue) override
    {
        m_added.append(queue);
        if (m_addAnswer.Answer == TSpoolerAnswer::Done && m_listAdded)
            AddPrinter(queue.Name, queue.DeviceUri, m_drivers.key(queue.PpdName));
        return m_addAnswer;
    }

    QMap<QString, TPrinterInfo> m_printers;
    QMap<QString, int> m_activeJobs;   // queued jobs by printer name
    QStringList m_jobs;
    bool m_acceptJobs = true;
    QString m_driverDirectory = "/opt/drivers";
    QStringList m_commandJobs;                 // "queue|command,command"
    QMap<QString, TQueueInfo> m_queueStates;   // state, reasons, markers by printer name
    QMap<QString, QString> m_drivers;          // make and model -> driver name
    TSpoolerResult m_addAnswer{TSpoolerAnswer::Done, QString()};
    bool m_listAdded = true;                   // false: confirmed but never listed
    QVector<TNewQueue> m_added;
};
