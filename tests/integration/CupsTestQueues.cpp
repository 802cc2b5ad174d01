// SPDX-License-Identifier: Apache-2.0
#include "tests/integration/CupsTestQueues.h"

#include "tests/support/QueuePpd.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <unistd.h>

namespace {

// Creates print queues by running lpadmin and remembers the added ones, so that the destructor can
// delete them. Adding a queue writes a PPD into the object's temporary folder, passes it to
// lpadmin through Run and records the name on success. The counter is shared by all objects in the
// process, so two of them alive together still hand out different names.
int g_QueueCounter = 0;

} // namespace

TCupsTestQueues::TCupsTestQueues() = default;

TCupsTestQueues::~TCupsTestQueues()
{
    for (const QString &queue : m_Queues)
        Run("lpadmin", {"-x", queue});
}

bool TCupsTestQueues::ServerAnswers(QString &why)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) {
        why = "CUPS_SERVER is not set: start the private server with "
              "eval \"$(bash scripts/cups-test-server start)\"";
        return false;
    }
    QProcess lpstat;
    lpstat.start("lpstat", {"-r"});
    // The wait also fails when lpstat cannot be started, so a missing tool gives the same reason
    // as a silent server.
    if (!lpstat.waitForFinished(20000)
        || !lpstat.readAllStandardOutput().contains("scheduler is running")) {
        why = "the CUPS server at " + qEnvironmentVariable("CUPS_SERVER") + " does not answer";
        return false;
    }
    return true;
}

QString TCupsTestQueues::UniqueName(const QString &tag)
{
    // The second name in process 4711 with tag raw is ps-test-4711-2-raw. The tag is filled in
    // last, so a %1 inside it stays as it is.
    return QString("ps-test-%1-%2-%3").arg(getpid()).arg(++g_QueueCounter).arg(tag);
}

QString TCupsTestQueues::AddQueue(const QString &tag, const QString &deviceUri,
                                  const QString &makeAndModel)
{
    const QString name = UniqueName(tag);
    return AddNamedQueue(name, deviceUri, makeAndModel) ? name : QString();
}

bool TCupsTestQueues::AddNamedQueue(const QString &name, const QString &deviceUri,
                                    const QString &makeAndModel)
{
    const QString ppd = WriteFile(name + ".ppd", testsupport::RawQueuePpd(makeAndModel));
    // After -p, -E enables the queue and lets it accept jobs; placed before it, the option would
    // ask for encryption instead.
    if (ppd.isEmpty() || !Run("lpadmin", {"-p", name, "-E", "-v", deviceUri, "-P", ppd}))
        return false;
    m_Queues << name;
    return true;
}

bool TCupsTestQueues::Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30000);
    m_LastOutput = program + " " + arguments.join(' ') + ": "
                   + QString::fromLocal8Bit(process.readAll());
    // The exit code means something only after a normal exit, so a crash or a timeout counts as
    // failure.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString TCupsTestQueues::WriteFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_Dir.filePath(name);
    QFile file(path);
    if (!m_Dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}
