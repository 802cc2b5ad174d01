// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// One printer-emulator process for a test: started on a socket in a
// private folder, stopped (SIGTERM) when the object goes.
class TEmulatorProcess
{
public:
    TEmulatorProcess();
    ~TEmulatorProcess();

    // Starts the emulator with --vusb <vusbFolder>/<socketName> and
    // `arguments`; true once it reported that it listens. The folder is a
    // private one unless given.
    bool Start(const QStringList &arguments, const QString &socketName = "printer.sock",
               const QString &vusbFolder = QString());
    bool Stop();                // SIGTERM and wait; true when it exited cleanly
    QString SocketPath() const { return m_socketPath; }
    QString Folder() const { return m_folder.path(); }
    QString VusbFolder() const { return m_folder.path() + "/vusb"; }
    QString FilePath(const QString &name) const { return m_folder.path() + "/" + name; }
    int TcpPort() const { return m_tcpPort; }
    QString ErrorOutput();

    static QString Fixture(const QString &name);   // tests/fixtures/emulator/drivers/3/<name>

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_socketPath;
    int m_tcpPort = 0;
};

// Reads a whole file; empty when it cannot be read.
QByteArray ReadWholeFile(const QString &path);
