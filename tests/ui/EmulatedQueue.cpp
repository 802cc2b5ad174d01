// SPDX-License-Identifier: Apache-2.0
#include "EmulatedQueue.h"

#include "tests/support/QueuePpd.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

namespace {
// Runs an emulator process and registers a CUPS queue that reaches it through a socket in the
// object's temporary folder. StartModel launches the emulator, waits for its ready message and
// only then calls lpadmin through RunCups. The serial links the two sides: it names the socket
// file and ends the device URI. The destructor undoes the steps in reverse, and Received reads the
// log that the emulator keeps in the same folder.
const char kSerial[] = "UITEST01";
} // namespace

TEmulatedQueue::TEmulatedQueue() = default;

TEmulatedQueue::~TEmulatedQueue()
{
    // m_Queue stays empty until lpadmin has succeeded, so a failed start removes no queue.
    if (!m_Queue.isEmpty()) {
        QString ignored;
        RunCups({QStringLiteral("lpadmin"), QStringLiteral("-x"), m_Queue}, ignored);
    }
    if (m_Emulator.state() != QProcess::NotRunning) {
        m_Emulator.terminate();
        if (!m_Emulator.waitForFinished(5000))
            m_Emulator.kill();
    }
}

bool TEmulatedQueue::Start(const QString &queue, const QString &schemeFile,
                           const QStringList &extra, QString &why)
{
    return StartModel(queue, QStringLiteral("RV-218"), schemeFile, QStringLiteral("Quillory RV-218"), extra,
                      why);
}

bool TEmulatedQueue::StartModel(const QString &queue, const QString &model, const QString &schemeFile,
                                const QString &makeAndModel, const QStringList &extra, QString &why)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) {
        why = QStringLiteral("CUPS_SERVER is not set (start scripts/cups-test-server)");
        return false;
    }
    // The program finds virtual USB printers in this folder.
    qputenv("PRINTER_SETTINGS_VUSB_DIR", m_Dir.path().toLocal8Bit());
    const QString socket = m_Dir.filePath(QString::fromLatin1(kSerial) + QStringLiteral(".sock"));
    QStringList arguments = {QStringLiteral("--vusb"), socket, QStringLiteral("--scheme"), schemeFile,
                             QStringLiteral("--model"), model,
                             QStringLiteral("--log"), m_Dir.filePath(QStringLiteral("emulator.log")),
                             QStringLiteral("--state"), m_Dir.filePath(QStringLiteral("state.ini"))};
    arguments += extra;
    // Error output is merged in so that a failed start can quote it in `why`.
    m_Emulator.setProcessChannelMode(QProcess::MergedChannels);
    m_Emulator.start(testsupport::binPath(QStringLiteral("printer-emulator")), arguments);
    QByteArray output;
    // Output may arrive in pieces, so it is collected until the word is complete. The 10 seconds
    // apply to each wait, not to the whole start; the loop also ends when the process exits.
    while (!output.contains("ready") && m_Emulator.waitForReadyRead(10000))
        output += m_Emulator.readAll();
    if (!output.contains("ready")) {
        why = QStringLiteral("printer-emulator did not start: ") + QString::fromLocal8Bit(output);
        return false;
    }
    const QString uri = QStringLiteral("vusb://Quillory/%1?serial=").arg(model) + QString::fromLatin1(kSerial);
    QStringList driver{QStringLiteral("-m"), QStringLiteral("raw")};
    if (!makeAndModel.isEmpty()) {
        const QString ppd = m_Dir.filePath(QStringLiteral("queue.ppd"));
        QFile ppdFile(ppd);
        const QByteArray ppdText = testsupport::RawQueuePpd(makeAndModel);
        if (!ppdFile.open(QIODevice::WriteOnly) || ppdFile.write(ppdText) < 0) {
            why = QStringLiteral("cannot write ") + ppd;
            return false;
        }
        // Closing flushes the buffered text, which lpadmin must find complete on disk.
        ppdFile.close();
        driver = QStringList{QStringLiteral("-P"), ppd};
    }
    // The -E has to follow -p: there it enables the queue and accepts jobs, while before -p it
    // would ask for encryption.
    if (!RunCups(QStringList{QStringLiteral("lpadmin"), QStringLiteral("-p"), queue, QStringLiteral("-E"),
                             QStringLiteral("-v"), uri} + driver,
                 why))
        return false;
    m_Queue = queue;
    return true;
}

bool TEmulatedQueue::RunCups(const QStringList &arguments, QString &why)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(arguments.first(), arguments.mid(1));
    // A tool that cannot be started also fails here, as waitForFinished then returns false.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        why = arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + QString::fromLocal8Bit(tool.readAll());
        return false;
    }
    return true;
}

// Log lines: "<ms> W <hex pairs>" for bytes the printer received.
QByteArrayList TEmulatedQueue::Received() const
{
    QByteArrayList received;
    QFile log(m_Dir.filePath(QStringLiteral("emulator.log")));
    if (!log.open(QIODevice::ReadOnly))
        return received;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const int w = line.indexOf(" W ");
        // For "12 W 1B 1D" w is 2, so the hex starts at 5 and yields the bytes 1B 1D; fromHex
        // skips the spaces.
        if (w >= 0)
            received.append(QByteArray::fromHex(line.mid(w + 3)));
    }
    return received;
}
