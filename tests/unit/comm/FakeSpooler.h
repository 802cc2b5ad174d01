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
    QString DriverDirectory() override { return m_driverDirectory; }
    QVector<TQueueInfo> ListPrinters() override
    {
        QVector<TQueueInfo> queues;
        for (auto it = m_printers.cbegin(); it != m_printers.cend(); ++it)
            queues.append(TQueueInfo{it.key(), it.value()});
        return queues;
    }

    QMap<QString, TPrinterInfo> m_printers;
    QMap<QString, int> m_activeJobs;   // queued jobs by printer name
    QStringList m_jobs;
    bool m_acceptJobs = true;
    QString m_driverDirectory = "/opt/drivers";
};
