#include "tests/integration/EmulatedQueue.h"

#include "base/GlobalString.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

namespace {

QString ScriptPath()
{
    return testsupport::sourcePath("scripts/emulated-printer");
}

} // namespace

TEmulatedQueues::TEmulatedQueues()
{
    QDir(m_Dir.path()).mkpath("vusb");
    QDir(m_Dir.path()).mkpath("runtime");
    QFile::setPermissions(m_Dir.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEmulatedQueues::~TEmulatedQueues()
{
    for (const QString &name : QStringList(m_Names))
        Stop(name);
}

QString TEmulatedQueues::Unavailable()
{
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
    env.insert("PRINTER_SETTINGS_VUSB_DIR", m_Dir.filePath("vusb"));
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
    m_Names << name;
    const QRegularExpression logLine(QStringLiteral("^export EMULATOR_LOG=(.*)$"),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = logLine.match(output);
    if (match.hasMatch())
        m_Logs.insert(name, match.captured(1).trimmed());
    return name;
}

void TEmulatedQueues::Stop(const QString &name)
{
    QString output;
    RunScript({"stop", name}, output);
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
        const qsizetype at = line.indexOf(QLatin1String(" W "));
        if (at >= 0)
            received << line.mid(at + 3);
    }
    return received;
}

int TEmulatedQueues::CountReceived(const QString &name, const QString &hexPairs) const
{
    return int(Received(name).count(hexPairs));
}

QProcessEnvironment TEmulatedQueues::ProgramEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE",
                             "LC_MESSAGES", "PRINTER_SETTINGS_CODEPAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert("LC_ALL", "C");
    env.insert("XDG_RUNTIME_DIR", m_Dir.filePath("runtime"));
    env.insert("PRINTER_SETTINGS_VUSB_DIR", m_Dir.filePath("vusb"));
    env.insert("PRINTER_SETTINGS_DRIVER_DIR", testsupport::sourcePath("resources/drivers"));
    env.insert("PRINTER_SETTINGS_PORTLIB", testsupport::binPath("libzid_ir.so"));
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
        program.kill();
        program.waitForFinished(5000);
    }
    run.ExitCode = program.exitCode();
    run.StandardOutput = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.StandardError = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

QString TEmulatedQueues::WorkFolder() const
{
    return m_Dir.filePath("runtime/Quillory Printer") + "/";
}

QByteArray TEmulatedQueues::ReadWorkFile(const QString &fileName) const
{
    QFile file(WorkFolder() + fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TEmulatedQueuesTest::SetUp()
{
    const QString why = TEmulatedQueues::Unavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    qputenv("LC_ALL", "C");
    InitializeGlobalStrings();
}
