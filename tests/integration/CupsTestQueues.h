// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Queues on the private CUPS server (CUPS_SERVER) for one test: each queue
// gets a unique name and is deleted again when the object goes away.
class TCupsTestQueues
{
public:
    TCupsTestQueues();
    ~TCupsTestQueues();
    TCupsTestQueues(const TCupsTestQueues &) = delete;
    TCupsTestQueues &operator=(const TCupsTestQueues &) = delete;

    // True when CUPS_SERVER names a server that answers.
    static bool ServerAnswers(QString &why);

    // A name no other test (or earlier run) uses; `tag` keeps it readable.
    QString UniqueName(const QString &tag);

    // Adds an enabled queue with a PPD whose model is `makeAndModel` and
    // which takes RAW jobs unfiltered. Empty string on failure.
    QString AddQueue(const QString &tag, const QString &deviceUri,
                     const QString &makeAndModel = QStringLiteral("Quillory RV-218"));
    // Same, under exactly the given name.
    bool AddNamedQueue(const QString &name, const QString &deviceUri,
                       const QString &makeAndModel);

    // Runs a CUPS command-line tool (lpadmin, lp, cupsdisable, ...);
    // true when it exits with 0. Output is kept for failure messages.
    bool Run(const QString &program, const QStringList &arguments);
    QString LastOutput() const { return m_LastOutput; }

    // A file of the given bytes in the test's temporary folder.
    QString WriteFile(const QString &name, const QByteArray &bytes);

private:
    QTemporaryDir m_Dir;
    QStringList m_Queues;
    QString m_LastOutput;
};
