// SPDX-License-Identifier: Apache-2.0
#include "EmulatorProcess.h"

#include "tests/support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Runs the printer emulator as a child process, with its socket and error output in a temporary
// folder by default. Start launches it and reads standard output until the first line is complete,
// taking the TCP port and the ready word from it; SocketPath and TcpPort are of use only after
// that. Stop ends the process and judges its exit, and the destructor calls it too.
TEmulatorProcess::TEmulatorProcess() : m_folder(QDir::tempPath() + "/ps-emu-XXXXXX") {}

TEmulatorProcess::~TEmulatorProcess() { Stop(); }

QString TEmulatorProcess::Fixture(const QString &name)
{
    return testsupport::fixturePath("emulator/drivers/3/" + name);
}

bool TEmulatorProcess::Start(const QStringList &arguments, const QString &socketName,
                             const QString &vusbFolder)
{
    m_socketPath = (vusbFolder.isEmpty() ? VusbFolder() : vusbFolder) + "/" + socketName;
    m_process.setProgram(testsupport::binPath("printer-emulator"));
    m_process.setArguments(QStringList{"--vusb", m_socketPath} + arguments);
    // To a file: a pipe nobody reads while a test waits on a socket could fill up.
    m_process.setStandardErrorFile(FilePath("emulator.stderr"));
    m_process.start();
    QByteArray out;
    // One deadline covers the whole loop, so output arriving in small pieces cannot extend the
    // wait beyond 15 seconds.
    QDeadlineTimer deadline(15000);
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        out += m_process.readAllStandardOutput();
    }
    const auto port = QRegularExpression("tcp-port=(\\d+)").match(QString::fromLatin1(out));
    // Without a port in the output, m_tcpPort keeps its earlier value, 0 at first.
    if (port.hasMatch())
        m_tcpPort = port.captured(1).toInt();
    return out.contains("ready");
}

bool TEmulatorProcess::Stop()
{
    // A process that already ended is judged by how it ended, so a second call gives the same
    // answer.
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        // Having to kill the process counts as an unclean stop, whatever its exit status.
        m_process.kill();
        m_process.waitForFinished(5000);
        return false;
    }
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

QString TEmulatorProcess::ErrorOutput()
{
    return QString::fromLocal8Bit(ReadWholeFile(FilePath("emulator.stderr")));
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
