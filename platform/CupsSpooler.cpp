#include "platform/CupsSpooler.h"

#include "platform/CupsLibrary.h"
#include "platform/InstallPaths.h"

#include "platform/Trace.h"

#include <QtGlobal>

#include <sys/socket.h>

#include <algorithm>
#include <memory>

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

// The destination record of a queue; null when the name is not a valid
// queue name, the server cannot be reached or knows no such queue.
TDest FindDest(const QString &printerName)
{
    if (!TCupsSpooler::IsValidQueueName(printerName))
        return nullptr;
    THttp http = ConnectToServer();
    if (!http)
        return nullptr;
    TDest dest(Cups().cupsGetNamedDest(http.get(), printerName.toUtf8().constData(), nullptr));
    if (!dest)
        PS_TRACE("CUPS: printer \"%s\" not found: %s", qUtf8Printable(printerName),
                 Cups().cupsLastErrorString());
    return dest;
}

QString DestOption(const cups_dest_t *dest, const char *name)
{
    return QString::fromUtf8(Cups().cupsGetOption(name, dest->num_options, dest->options));
}

bool IsSuccess(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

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
    return FindDest(printerName) != nullptr;
}

bool TCupsSpooler::GetPrinterInfo(const QString &printerName, TPrinterInfo &info)
{
    const TDest dest = FindDest(printerName);
    if (!dest)
        return false;
    info.PortName = DestOption(dest.get(), "device-uri");
    info.DriverName = DestOption(dest.get(), "printer-make-and-model");
    info.WorkOffline = DestOption(dest.get(), "printer-state").toInt() == IPP_PSTATE_STOPPED;
    return true;
}

int TCupsSpooler::ActiveJobCount(const QString &printerName, int limit)
{
    if (!IsValidQueueName(printerName))
        return -1;
    THttp http = ConnectToServer();
    if (!http)
        return -1;
    cups_job_t *jobs = nullptr;
    const int count = Cups().cupsGetJobs2(http.get(), &jobs, printerName.toUtf8().constData(), 0,
                                   CUPS_WHICHJOBS_ACTIVE);
    if (count < 0) {
        PS_TRACE("CUPS: jobs of \"%s\" not listed: %s", qUtf8Printable(printerName),
                 Cups().cupsLastErrorString());
        return -1;
    }
    Cups().cupsFreeJobs(count, jobs);
    return std::clamp(count, 0, std::max(limit, 0));
}

bool TCupsSpooler::SendRawJob(const QString &printerName, const QString &documentName,
                              const QByteArray &data)
{
    // CUPS refuses a document without bytes; writing nothing to a printer
    // that exists succeeds without a job.
    if (data.isEmpty())
        return PrinterExists(printerName);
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
                                        title.constData(), CUPS_FORMAT_RAW, 1)
                          == HTTP_STATUS_CONTINUE
                      && WriteDocument(http.get(), data);
    const bool finished =
        sent && IsSuccess(Cups().cupsFinishDocument(http.get(), printer.constData()));
    if (!finished) {
        PS_TRACE("CUPS: RAW job %d on \"%s\" failed: %s", jobId, printer.constData(),
                 Cups().cupsLastErrorString());
        http.reset();
        CancelJob(printer, jobId);
    }
    return finished;
}

QVector<TQueueInfo> TCupsSpooler::ListPrinters()
{
    QVector<TQueueInfo> queues;
    THttp http = ConnectToServer();
    if (!http)
        return queues;
    cups_dest_t *dests = nullptr;
    const int count = Cups().cupsGetDests2(http.get(), &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t *dest = &dests[i];
        if (dest->instance)
            continue;   // an lpoptions instance of a queue listed anyway
        TQueueInfo queue;
        queue.Name = QString::fromUtf8(dest->name);
        queue.Info.PortName = DestOption(dest, "device-uri");
        queue.Info.DriverName = DestOption(dest, "printer-make-and-model");
        queue.Info.WorkOffline = DestOption(dest, "printer-state").toInt() == IPP_PSTATE_STOPPED;
        queues.append(queue);
    }
    Cups().cupsFreeDests(count, dests);
    return queues;
}

QString TCupsSpooler::DriverDirectory()
{
    const QByteArray configured = qgetenv("PRINTER_SETTINGS_DRIVER_DIR");
    if (!configured.isEmpty())
        return QString::fromLocal8Bit(configured);
    return InstallPaths::DataDir() + QStringLiteral("/drivers");
}
