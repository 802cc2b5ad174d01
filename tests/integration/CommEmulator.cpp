// SPDX-License-Identifier: Apache-2.0
#include "tests/integration/CommEmulator.h"

#include "comm/PortLibrary.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binds a loopback socket to port 0, so the system picks an unused port, then reads that number
// back. Returns 0 if either step fails.
int FreeTcpPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

} // namespace

// Changes this process's environment, so it affects child processes started afterwards and not
// ones already running.
void UseSampleDriverDirectory()
{
    qputenv("PRINTER_SETTINGS_DRIVER_DIR", testsupport::sourcePath("resources/drivers").toLocal8Bit());
}

TCommEmulator::TCommEmulator(const QStringList &faults, bool withTcp, const QStringList &extraArgs)
{
    QStringList options;
    // Each fault gets its own option: "no-reply" and "drop" become --fault no-reply --fault drop.
    for (const QString &fault : faults)
        options << "--fault" << fault;
    if (withTcp) {
        const int port = FreeTcpPort();
        options << "--tcp" << QString("127.0.0.1:%1").arg(port);
        m_socketUri = QString("socket://127.0.0.1:%1").arg(port);
    }
    options << extraArgs;
    Start("RV-218", options);
}

// Leaves the socket URI empty, even if the options themselves ask for a TCP port.
TCommEmulator::TCommEmulator(const QString &model, const QStringList &options)
{
    Start(model, options);
}

// Failures are left in m_error instead of being thrown, so callers must check Error() before using
// the ports.
void TCommEmulator::Start(const QString &model, const QStringList &options)
{
    const QString vusbDir = m_dir.filePath("vusb");
    QDir().mkpath(vusbDir);
    m_log = m_dir.filePath("emulator.log");
    const QStringList args = QStringList{"--vusb", vusbDir + "/printer0",
                                         "--scheme", testsupport::sourcePath("resources/drivers/3/" + model + "_Settings.Dat"),
                                         "--model", model,
                                         "--state", StatePath(),
                                         "--log", m_log}
                             + options;
    // Must be set before WaitUntilReady, which looks for the device from within this process.
    qputenv("PRINTER_SETTINGS_VUSB_DIR", vusbDir.toLocal8Bit());
    // The emulator's error messages appear directly in the test's own error output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(testsupport::binPath("printer-emulator"), args);
    if (!m_process.waitForStarted(5000)) {
        m_error = "printer-emulator did not start: " + m_process.errorString();
        return;
    }
    if (!WaitUntilReady())
        m_error = "printer-emulator did not offer its virtual device";
}

TCommEmulator::~TCommEmulator()
{
    // Asks politely first and kills after 3 s. The process is stopped before the members are
    // destroyed, so the temporary folder outlives its use.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
    qunsetenv("PRINTER_SETTINGS_VUSB_DIR");
}

// Polls for the device (start-up takes a few milliseconds).
bool TCommEmulator::WaitUntilReady()
{
    // At most 250 tries with 20 ms pauses, about 5 s plus the time the lookups take.
    for (int attempt = 0; attempt < 250; ++attempt) {
        if (PortLibrary::USBPrintRefresh() > 0) {
            QString id;
            PortLibrary::GetUSBHWID(0, m_usbPort, id);
            // A printer in the count is not enough; UsbPort() must have a name to give.
            if (!m_usbPort.isEmpty())
                return true;
        }
        // A dead emulator will never offer a device, so the remaining tries are dropped.
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(20);
    }
    return false;
}

// Reads the log afresh on each call, so it shows transfers up to that moment; a log that cannot be
// opened gives an empty list.
QStringList TCommEmulator::Received() const
{
    QFile file(m_log);
    QStringList received;
    if (!file.open(QIODevice::ReadOnly))
        return received;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // The second field marks the direction. From a line "x W 1B 1D" the text after " W " is
        // kept, giving "1B 1D"; the empty piece after the last newline has one field and is passed
        // over.
        if (fields.size() >= 2 && fields[1] == "W")
            received.append(QString::fromLatin1(line.trimmed().mid(line.trimmed().indexOf(" W ") + 3)));
    }
    return received;
}
