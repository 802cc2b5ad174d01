// SPDX-License-Identifier: Apache-2.0
#include "tests/integration/EmulatedQueue.h"

#include "base/GlobalString.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

QString ScriptPath()
{
    return testsupport::sourcePath("scripts/emulated-printer");
}

// Virtual printers need no preloaded library, hence the empty string; callers check the path
// before they use the result.
QString DoubleOf(TUsbPath path)
{
    if (path == TUsbPath::Virtual)
        return QString();
    return testsupport::binPath(path == TUsbPath::Usblp ? "libps_fake_usblp.so" : "libps_fake_libusb.so");
}

} // namespace

TEmulatedQueues::TEmulatedQueues(TUsbPath path) : m_Path(path)
{
    QDir(m_Dir.path()).mkpath("vusb");
    QDir(m_Dir.path()).mkpath("devices");
    QDir(m_Dir.path()).mkpath("runtime");
    // XDG_RUNTIME_DIR has to belong to its user alone (mode 0700), and programs may refuse a
    // folder that is open to others.
    QFile::setPermissions(m_Dir.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEmulatedQueues::~TEmulatedQueues()
{
    // The loop walks a copy because Stop removes the name from m_Names, which would otherwise
    // change under the iteration.
    for (const QString &name : QStringList(m_Names))
        Stop(name);
}

QString TEmulatedQueues::Unavailable(TUsbPath path)
{
    if (path != TUsbPath::Virtual && !QFileInfo::exists(DoubleOf(path)))
        return QStringLiteral("%1 is not built (libusb missing at build time?)").arg(DoubleOf(path));
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    if (server.isEmpty())
        return QStringLiteral("CUPS_SERVER is not set (start scripts/cups-test-server)");
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    if (!lpstat.waitForFinished(10000) || lpstat.exitCode() != 0
        || !lpstat.readAllStandardOutput().contains("is running"))
        return QStringLiteral("the CUPS server at %1 does not answer").arg(server);
    if (!QFileInfo::exists(testsupport::binPath("printer-emulator")))
        return QStringLiteral("printer-emulator is not built");
    return QString();
}

bool TEmulatedQueues::RunScript(const QStringList &arguments, QString &output)
{
    QProcess script;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The script gets the same folder that DeviceFolder() gives the other methods, so the socket
    // paths built from it later match where the emulator was told to work.
    env.insert("PRINTER_SETTINGS_VUSB_DIR", DeviceFolder());
    env.insert("PS_BIN_DIR", QFileInfo(testsupport::binPath("printer-emulator")).absolutePath());
    env.remove("PRINTER_SETTINGS_DRIVER_DIR");
    script.setProcessEnvironment(env);
    script.start(QStringLiteral("bash"), QStringList{ScriptPath()} + arguments);
    const bool done = script.waitForFinished(30000);
    output = QString::fromLocal8Bit(script.readAllStandardOutput());
    if (!done || script.exitCode() != 0) {
        m_Error = QStringLiteral("emulated-printer %1: %2")
                      .arg(arguments.join(' '), QString::fromLocal8Bit(script.readAllStandardError()));
        return false;
    }
    return true;
}

QString TEmulatedQueues::Start(const QString &tag, const QString &model,
                               const QStringList &emulatorOptions)
{
    const QString name = QStringLiteral("%1-%2-%3").arg(tag).arg(::getpid()).arg(m_Names.size());
    QString output;
    if (!RunScript(QStringList{"start", name, model} + emulatorOptions, output))
        return QString();
    // Recorded before the USB step, so that the destructor still stops the emulator and its queue
    // when PlugIntoUsbDouble fails.
    m_Names << name;
    if (m_Path != TUsbPath::Virtual && !PlugIntoUsbDouble(name, model))
        return QString();
    // With the multiline option ^ and $ match at each line of the output, so the export line may
    // stand anywhere in it. From "export EMULATOR_LOG=/tmp/a/log" the capture is "/tmp/a/log".
    const QRegularExpression logLine(QStringLiteral("^export EMULATOR_LOG=(.*)$"),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = logLine.match(output);
    if (match.hasMatch())
        m_Logs.insert(name, match.captured(1).trimmed());
    return name;
}

// The emulated printers of the real USB paths sit outside the folder of
// virtual printers, so that the program finds them only through the double.
QString TEmulatedQueues::DeviceFolder() const
{
    if (m_Path == TUsbPath::Virtual && !m_ServerDeviceFolder.isEmpty())
        return m_ServerDeviceFolder;
    return m_Dir.filePath(m_Path == TUsbPath::Virtual ? "vusb" : "devices");
}

void TEmulatedQueues::UseServerDeviceFolder()
{
    // DeviceFolder() reads this value on each call, so set it before Start; changing it later
    // would make the folder differ from the one the running emulators were given. If the variable
    // is unset, the private folder stays in use.
    m_ServerDeviceFolder = qEnvironmentVariable("PRINTER_SETTINGS_VUSB_DIR");
}

// The printer becomes USB printer lp<n> or device 1:<10+n> of the double,
// with its queue name as the USB serial number, and its queue gets the
// device URI CUPS's usb backend gives such a printer.
bool TEmulatedQueues::PlugIntoUsbDouble(const QString &name, const QString &model)
{
    // Counted from 0 and taken before the entry is added. Stop leaves m_UsbDevices alone, so a
    // number is not given out twice.
    const int n = int(m_UsbDevices.size());
    const QString socket = DeviceFolder() + "/" + name + ".sock";
    // For the third printer n is 2: the usblp entry starts with 2:1:12 and the libusb entry with
    // 1:12:-, each followed by the queue name and the socket path.
    m_UsbDevices << (m_Path == TUsbPath::Usblp ? QStringLiteral("%1:1:%2:%3:%4").arg(n).arg(10 + n).arg(name, socket)
                                               : QStringLiteral("1:%1:-:%2:%3").arg(10 + n).arg(name, socket));
    QProcess lpadmin;
    // The script has already made the queue; for an existing queue lpadmin -p changes just the
    // options given, here the device URI.
    lpadmin.start(QStringLiteral("lpadmin"),
                  {"-p", name, "-v", QStringLiteral("usb://Quillory/%1?serial=%2").arg(model, name)});
    if (!lpadmin.waitForFinished(10000) || lpadmin.exitCode() != 0) {
        m_Error = QStringLiteral("lpadmin -v usb://...: %1").arg(QString::fromLocal8Bit(lpadmin.readAllStandardError()));
        return false;
    }
    return true;
}

QString TEmulatedQueues::UsbHolderLockFile(const QString &name) const
{
    // For queue q the result ends in q.sock.lock for usblp and in q.sock.claim for libusb, beside
    // the printer's socket.
    return DeviceFolder() + "/" + name + (m_Path == TUsbPath::Usblp ? ".sock.lock" : ".sock.claim");
}

void TEmulatedQueues::Stop(const QString &name)
{
    QString output;
    RunScript({"stop", name}, output);
    // The log path stays in m_Logs and the USB entry in m_UsbDevices; only the list of printers
    // still to be stopped gets shorter.
    m_Names.removeAll(name);
}

QStringList TEmulatedQueues::Received(const QString &name) const
{
    QFile file(m_Logs.value(name));
    QStringList received;
    if (!file.open(QIODevice::ReadOnly))
        return received;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw.trimmed());
        // The first " W " marks a transfer and the text after its three characters is kept: "x W
        // 1b 40" gives "1b 40". Lines without the mark are left out.
        const qsizetype at = line.indexOf(QLatin1String(" W "));
        if (at >= 0)
            received << line.mid(at + 3);
    }
    return received;
}

int TEmulatedQueues::CountReceived(const QString &name, const QString &hexPairs) const
{
    // Compares whole transfers, not parts of them: "1b 40" does not count a transfer logged as "1b
    // 40 0a".
    return int(Received(name).count(hexPairs));
}

bool TEmulatedQueues::Unplug(const QString &name)
{
    // The pid file lies beside the log (scripts/emulated-printer).
    QFile file(QFileInfo(m_Logs.value(name)).dir().filePath(QStringLiteral("emulator.pid")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const qint64 pid = file.readAll().trimmed().toLongLong(&ok);
    // An empty or garbled pid file clears ok. The test for a positive number matters because
    // kill() treats 0 and negative values as process groups, which could hit the test itself.
    // SIGKILL cannot be caught, so the emulator gets no chance to say goodbye.
    return ok && pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0;
}

QMap<QString, QString> TEmulatedQueues::State(const QString &name) const
{
    // The state file lies beside the log (scripts/emulated-printer).
    QFile file(QFileInfo(m_Logs.value(name)).dir().filePath(QStringLiteral("state.ini")));
    QMap<QString, QString> state;
    if (!file.open(QIODevice::ReadOnly))
        return state;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw.trimmed());
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Splits at the first equals sign, so "a=b=c" stores "b=c" under a. Lines with no sign or
        // no key are dropped, and a repeated key keeps its last value.
        if (eq > 0 && !line.startsWith(QLatin1Char('#')))
            state.insert(line.left(eq), line.mid(eq + 1));
    }
    return state;
}

QProcessEnvironment TEmulatedQueues::ProgramEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Display and language settings of the calling session are taken out, so that a run does not
    // depend on who starts it.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE",
                             "LC_MESSAGES", "PRINTER_SETTINGS_CODEPAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert("LC_ALL", "C");
    env.insert("XDG_RUNTIME_DIR", m_Dir.filePath("runtime"));
    // On the real-USB paths the devices folder backs the doubles; the
    // program must not find the same printers there as virtual ones.
    env.insert("PRINTER_SETTINGS_VUSB_DIR",
               m_Path == TUsbPath::Virtual ? DeviceFolder() : m_Dir.filePath("vusb"));
    env.insert("PRINTER_SETTINGS_DRIVER_DIR", testsupport::sourcePath("resources/drivers"));
    env.insert("PRINTER_SETTINGS_PORTLIB", testsupport::binPath("libzid_ir.so"));
    if (m_Path != TUsbPath::Virtual) {
        // Replaces an inherited LD_PRELOAD, so the double is the only library preloaded this way.
        env.insert("LD_PRELOAD", DoubleOf(m_Path));
        env.insert(m_Path == TUsbPath::Usblp ? "PS_FAKE_USBLP" : "PS_FAKE_LIBUSB", m_UsbDevices.join(';'));
    }
    return env;
}

TProgramRun TEmulatedQueues::RunProgram(const QStringList &arguments, int timeoutMs) const
{
    return RunTool(QStringLiteral("printer-settings"), arguments, timeoutMs);
}

TProgramRun TEmulatedQueues::RunTool(const QString &executable, const QStringList &arguments,
                                     int timeoutMs) const
{
    QProcess program;
    program.setProcessEnvironment(ProgramEnvironment());
    program.start(testsupport::binPath(executable), arguments);
    TProgramRun run;
    run.Finished = program.waitForFinished(timeoutMs);
    if (!run.Finished) {
        // After a timeout the program is killed and waited for again, so that it has ended before
        // its output is read. Finished stays false, which is how a caller tells this case apart.
        program.kill();
        program.waitForFinished(5000);
    }
    run.ExitCode = program.exitCode();
    run.StandardOutput = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.StandardError = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

void TEmulatedQueues::OpenToAllUsers()
{
    // Mode 0711 lets other users pass through the test's folder without listing it; the device
    // folder below also gets read permission for them (0715), so they can find the sockets.
    const QFile::Permissions traverse = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(m_Dir.path(), traverse);
    QFile::setPermissions(DeviceFolder(), traverse | QFile::ReadOther);
    // Sockets are listed only with QDir::System, and connecting to one needs write permission.
    // Just the entries present now are changed, so call this after Start.
    for (const QFileInfo &entry : QDir(DeviceFolder()).entryInfoList(QDir::System | QDir::Files))
        QFile::setPermissions(entry.filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                                    QFile::WriteOther);
}

QString TEmulatedQueues::WorkFolder() const
{
    // Lies below the folder that ProgramEnvironment() passes as XDG_RUNTIME_DIR, so both must
    // change together.
    return m_Dir.filePath("runtime/Quillory Printer") + "/";
}

QByteArray TEmulatedQueues::ReadWorkFile(const QString &fileName) const
{
    QFile file(WorkFolder() + fileName);
    // A file that is missing and one that is empty both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TEmulatedQueuesTest::SetUp()
{
    const QString why = TEmulatedQueues::Unavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    // Set before the strings are initialised, so that the expected texts are loaded under the same
    // locale the program runs with.
    qputenv("LC_ALL", "C");
    InitializeGlobalStrings();
}

void TEmulatedQueuesTest::UseServerPrinters()
{
    // The skip macro returns from this method only, so the test body has to return by itself. Call
    // this before starting a printer.
    if (qEnvironmentVariableIsEmpty("PRINTER_SETTINGS_VUSB_DIR"))
        GTEST_SKIP() << "the CUPS server's device folder is not known (run with scripts/test)";
    m_Queues.UseServerDeviceFolder();
}
