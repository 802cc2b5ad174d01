// SPDX-License-Identifier: Apache-2.0
#pragma once

// One emulated printer for the GUI tests: a printer-emulator process on a
// virtual USB socket in a private folder, and a queue of the model for it
// on the private CUPS server (CUPS_SERVER). Both go away with the object.

#include <QByteArrayList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TEmulatedQueue
{
public:
    TEmulatedQueue();
    ~TEmulatedQueue();
    TEmulatedQueue(const TEmulatedQueue &) = delete;
    TEmulatedQueue &operator=(const TEmulatedQueue &) = delete;

    // Starts the emulator with `schemeFile` (and extra options such as
    // "--fault", "busy") and adds the queue `queue`. False with a reason.
    bool Start(const QString &queue, const QString &schemeFile, const QStringList &extra,
               QString &why);
    // The same for a printer of `model` on a queue whose make and model is
    // `makeAndModel` (empty: a raw queue, `lpadmin -m raw`).
    bool StartModel(const QString &queue, const QString &model, const QString &schemeFile,
                    const QString &makeAndModel, const QStringList &extra, QString &why);

    // The bytes the printer received, one entry per transfer, in order.
    QByteArrayList Received() const;

    QString Folder() const { return m_Dir.path(); }

private:
    bool RunCups(const QStringList &arguments, QString &why);

    QTemporaryDir m_Dir;
    QProcess m_Emulator;
    QString m_Queue;
};
