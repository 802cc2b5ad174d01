// SPDX-License-Identifier: Apache-2.0
#include "platform/CupsSpooler.h"

#include "platform/CupsIpp.h"
#include "platform/CupsLibrary.h"
#include "platform/InstallPaths.h"

#include "platform/Trace.h"

#include <QtGlobal>

#include <sys/socket.h>

#include <QHash>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// Only called where a connection exists, so the library is loaded.
const CupsLibrary::TApi &Cups() { return *CupsLibrary::Api(); }

// A server that does not answer must not freeze the caller for long.
constexpr int kConnectTimeoutMs = 5000;
constexpr double kReplyTimeoutSeconds = 10.0;
constexpr qsizetype kWriteChunk = 64 * 1024;

struct THttpCloser
{
    void operator()(http_t *http) const { Cups().httpClose(http); }
};
using THttp = std::unique_ptr<http_t, THttpCloser>;

struct TDestFreer
{
    void operator()(cups_dest_t *dest) const { Cups().cupsFreeDests(1, dest); }
};
using TDest = std::unique_ptr<cups_dest_t, TDestFreer>;

THttp ConnectToServer()
{
    if (!CupsLibrary::Api())
        return nullptr;
    const CupsLibrary::TApi &cups = Cups();
    THttp http(cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                 cups.cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
    if (!http) {
        PS_TRACE("CUPS: no connection to %s:%d", cups.cupsServer(), cups.ippPort());
        return http;
    }
    cups.httpSetTimeout(http.get(), kReplyTimeoutSeconds, nullptr, nullptr);
    return http;
}

// What start-up shares while a TCupsStartupAnswers lives: one connection
// and the records of the queues found so far.
struct TSharedAnswers
{
    THttp Http;
    QHash<QString, TPrinterInfo> Records;
};

std::mutex g_SharedMutex;
std::unique_ptr<TSharedAnswers> g_Shared;   // guarded by g_SharedMutex

QString DestOption(const cups_dest_t *dest, const char *name)
{
    return QString::fromUtf8(Cups().cupsGetOption(name, dest->num_options, dest->options));
}

TPrinterInfo InfoOf(const cups_dest_t *dest)
{
    TPrinterInfo info;
    info.PortName = DestOption(dest, "device-uri");
    info.DriverName = DestOption(dest, "printer-make-and-model");
    info.WorkOffline = DestOption(dest, "printer-state").toInt() == IPP_PSTATE_STOPPED;
    return info;
}

// Asks the server over `http` for the record of a valid queue name.
bool AskRecord(http_t *http, const QString &printerName, TPrinterInfo &info)
{
    TDest dest(Cups().cupsGetNamedDest(http, printerName.toUtf8().constData(), nullptr));
    if (!dest) {
        PS_TRACE("CUPS: printer \"%s\" not found: %s", qUtf8Printable(printerName),
                 Cups().cupsLastErrorString());
        return false;
    }
    info = InfoOf(dest.get());
    return true;
}

// Runs `ask` over the shared connection while start-up shares one, else
// over a connection of its own; false when no connection can be made.
template <typename TAsk> bool WithConnection(TAsk ask)
{
    std::unique_lock lock(g_SharedMutex);
    if (g_Shared) {
        if (!g_Shared->Http)
            g_Shared->Http = ConnectToServer();
        if (!g_Shared->Http)
            return false;
        ask(g_Shared->Http.get());
        return true;
    }
    lock.unlock();
    THttp http = ConnectToServer();
    if (!http)
        return false;
    ask(http.get());
    return true;
}

// The record of a queue; false when the name is not a valid queue name, the
// server cannot be reached or knows no such queue.
bool QueueRecord(const QString &printerName, TPrinterInfo &info)
{
    if (!TCupsSpooler::IsValidQueueName(printerName))
        return false;
    {
        const std::lock_guard lock(g_SharedMutex);
        if (g_Shared && g_Shared->Records.contains(printerName)) {
            info = g_Shared->Records.value(printerName);
            return true;
        }
    }
    bool found = false;
    WithConnection([&](http_t *http) { found = AskRecord(http, printerName, info); });
    if (found) {
        const std::lock_guard lock(g_SharedMutex);
        if (g_Shared)
            g_Shared->Records.insert(printerName, info);
    }
    return found;
}

bool IsSuccess(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// Whether an active job is one that will still print. A command job prints
// nothing of its own; it counts while it waits to run or runs (it is about
// to use the printer), not once CUPS has stopped it (its filter failed, as
// older versions of the command filter did on every refusal: it then stays
// in the queue until someone cancels it) or held it (its backend could not
// reach the printer).
bool WillReachPrinter(const cups_job_t &job)
{
    const bool command = job.format && qstrcmp(job.format, "application/vnd.cups-command") == 0;
    return !command || job.state == IPP_JSTATE_PENDING || job.state == IPP_JSTATE_PROCESSING;
}

void CancelJob(const QByteArray &printer, int jobId)
{
    // The failed job's connection may be unusable; cancel over a new one.
    THttp http = ConnectToServer();
    if (http)
        Cups().cupsCancelJob2(http.get(), printer.constData(), jobId, 0);
}

bool WriteDocument(http_t *http, const QByteArray &data)
{
    for (qsizetype offset = 0; offset < data.size(); offset += kWriteChunk) {
        const qsizetype count = std::min(kWriteChunk, data.size() - offset);
        if (Cups().cupsWriteRequestData(http, data.constData() + offset, size_t(count))
            != HTTP_STATUS_CONTINUE)
            return false;
    }
    return true;
}

} // namespace

bool TCupsSpooler::IsValidQueueName(const QString &printerName)
{
    const QByteArray utf8 = printerName.toUtf8();
    if (utf8.isEmpty() || utf8.size() > 127 || QString::fromUtf8(utf8) != printerName)
        return false;
    return std::none_of(utf8.begin(), utf8.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F || c == '/' || c == '\\' || c == '?' || c == '\''
               || c == '"' || c == '#';
    });
}

bool TCupsSpooler::PrinterExists(const QString &printerName)
{
    TPrinterInfo info;
    return QueueRecord(printerName, info);
}

bool TCupsSpooler::GetPrinterInfo(const QString &printerName, TPrinterInfo &info)
{
    return QueueRecord(printerName, info);
}

bool TCupsSpooler::Reachable()
{
    return WithConnection([](http_t *) {});
}

int TCupsSpooler::ActiveJobCount(const QString &printerName, int limit)
{
    if (!IsValidQueueName(printerName))
        return -1;
    int count = -1;
    const bool connected = WithConnection([&](http_t *http) {
        cups_job_t *jobs = nullptr;
        const int listed = Cups().cupsGetJobs2(http, &jobs, printerName.toUtf8().constData(), 0,
                                               CUPS_WHICHJOBS_ACTIVE);
        if (listed < 0)
            return;
        count = int(std::count_if(jobs, jobs + listed, WillReachPrinter));
        Cups().cupsFreeJobs(listed, jobs);
    });
    if (!connected)
        return -1;
    if (count < 0) {
        PS_TRACE("CUPS: jobs of \"%s\" not listed: %s", qUtf8Printable(printerName),
                 Cups().cupsLastErrorString());
        return -1;
    }
    return std::clamp(count, 0, std::max(limit, 0));
}

bool TCupsSpooler::SendRawJob(const QString &printerName, const QString &documentName,
                              const QByteArray &data)
{
    // CUPS refuses a document without bytes; writing nothing to a printer
    // that exists succeeds without a job.
    if (data.isEmpty())
        return PrinterExists(printerName);
    return SendDocument(printerName, documentName, CUPS_FORMAT_RAW, data);
}

bool TCupsSpooler::SendCommandJob(const QString &printerName, const QStringList &commands)
{
    const QByteArray text = "#CUPS-COMMAND\n" + commands.join(QLatin1Char('\n')).toUtf8() + '\n';
    return SendDocument(printerName, commands.join(QStringLiteral(", ")), "application/vnd.cups-command", text);
}

bool TCupsSpooler::SendDocument(const QString &printerName, const QString &documentName,
                                const char *format, const QByteArray &data)
{
    if (!IsValidQueueName(printerName))
        return false;
    THttp http = ConnectToServer();
    if (!http)
        return false;
    const QByteArray printer = printerName.toUtf8();
    const QByteArray title = documentName.isEmpty() ? QByteArray("Untitled")
                                                    : documentName.toUtf8();
    const int jobId = Cups().cupsCreateJob(http.get(), printer.constData(), title.constData(), 0,
                                    nullptr);
    if (jobId <= 0) {
        PS_TRACE("CUPS: no job on \"%s\": %s", printer.constData(),
                 Cups().cupsLastErrorString());
        return false;
    }
    const bool sent = Cups().cupsStartDocument(http.get(), printer.constData(), jobId,
                                        title.constData(), format, 1)
                          == HTTP_STATUS_CONTINUE
                      && WriteDocument(http.get(), data);
    const bool finished =
        sent && IsSuccess(Cups().cupsFinishDocument(http.get(), printer.constData()));
    if (!finished) {
        PS_TRACE("CUPS: %s job %d on \"%s\" failed: %s", format, jobId, printer.constData(),
                 Cups().cupsLastErrorString());
        http.reset();
        CancelJob(printer, jobId);
    }
    return finished;
}

QVector<TQueueInfo> TCupsSpooler::ListPrinters()
{
    THttp http = ConnectToServer();
    if (!http)
        return {};
    return CupsIpp::ListQueues(http.get());
}

QString TCupsSpooler::DriverForModel(const QString &makeAndModel)
{
    THttp http = ConnectToServer();
    return http ? CupsIpp::DriverForModel(http.get(), makeAndModel) : QString();
}

TSpoolerResult TCupsSpooler::AddQueue(const TNewQueue &queue)
{
    if (!IsValidQueueName(queue.Name))
        return {TSpoolerAnswer::Refused, QStringLiteral("invalid queue name")};
    THttp http = ConnectToServer();
    if (!http)
        return {TSpoolerAnswer::Unreachable, QString::fromUtf8(CupsLibrary::Api()
                                                                   ? Cups().cupsLastErrorString()
                                                                   : "libcups not loaded")};
    return CupsIpp::AddQueue(http.get(), queue);
}

QString TCupsSpooler::DriverDirectory()
{
    const QByteArray configured = qgetenv("PRINTER_SETTINGS_DRIVER_DIR");
    if (!configured.isEmpty())
        return QString::fromLocal8Bit(configured);
    return InstallPaths::DataDir() + QStringLiteral("/drivers");
}

TCupsStartupAnswers::TCupsStartupAnswers()
{
    const std::lock_guard lock(g_SharedMutex);
    if (g_Shared)
        return;   // an outer object already shares
    g_Shared = std::make_unique<TSharedAnswers>();
    m_Active = true;
}

TCupsStartupAnswers::~TCupsStartupAnswers() { End(); }

void TCupsStartupAnswers::End()
{
    if (!m_Active)
        return;
    m_Active = false;
    std::unique_ptr<TSharedAnswers> shared;
    {
        const std::lock_guard lock(g_SharedMutex);
        shared = std::move(g_Shared);
    }
    // The connection closes here, outside the lock.
}
