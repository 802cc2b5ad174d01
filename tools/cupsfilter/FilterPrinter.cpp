// SPDX-License-Identifier: Apache-2.0
#include "tools/cupsfilter/FilterPrinter.h"

#include "platform/InstallPaths.h"

#include <QFile>
#include <QRegularExpression>

#include <cups/cups.h>
#include <cups/sidechannel.h>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

// Seconds the backend gets to answer one request; after that DeviceId gives false and State gives
// Unknown.
constexpr double kSideChannelTimeout = 5.0;

// Case is ignored, as CUPS does with queue names: "Office" and "office" are one queue.
bool SameQueue(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TFilterSpooler::TFilterSpooler(const QString &queue, const QString &deviceUri,
                               const QString &makeAndModel)
    : m_Queue(queue)
{
    m_Info.PortName = deviceUri;
    m_Info.DriverName = makeAndModel;
}

bool TFilterSpooler::PrinterExists(const QString &printerName)
{
    return SameQueue(printerName, m_Queue);
}

bool TFilterSpooler::GetPrinterInfo(const QString &printerName, TPrinterInfo &info)
{
    if (!SameQueue(printerName, m_Queue))
        return false;
    info = m_Info;
    return true;
}

// A count of -1 marks a queue other than the job's, so it cannot pass for an idle one.
int TFilterSpooler::ActiveJobCount(const QString &printerName, int limit)
{
    Q_UNUSED(limit);
    // CUPS runs one job per printer at a time: while this command job runs
    // no other job reaches the printer.
    return SameQueue(printerName, m_Queue) ? 0 : -1;
}

bool TFilterSpooler::SendRawJob(const QString &printerName, const QString &documentName,
                                const QByteArray &data)
{
    Q_UNUSED(documentName);
    // The name is tested first, so bytes meant for another queue never reach standard output,
    // which leads to this job's printer.
    return SameQueue(printerName, m_Queue) && WriteToPrinter(data);
}

QString TFilterSpooler::DriverDirectory()
{
    const QString configured = qEnvironmentVariable("PRINTER_SETTINGS_DRIVER_DIR");
    return configured.isEmpty() ? InstallPaths::DataDir() + QStringLiteral("/drivers") : configured;
}

namespace {
qint64 g_BytesWritten = 0;
} // namespace

qint64 BytesWrittenToPrinter()
{
    return g_BytesWritten;
}

// write() may take only part of the data, so the loop goes on from where it stopped, and a call
// interrupted by a signal is repeated. Empty data succeeds without a write.
bool WriteToPrinter(const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
        // Counted per accepted piece, so a failed call still counts what went out: if 4096 of
        // 10000 bytes pass before the error, the result is false and the count has grown by 4096.
        g_BytesWritten += n;
    }
    return true;
}

bool TBackChannel::WriteAll(const QByteArray &data)
{
    return WriteToPrinter(data);
}

int TBackChannel::Read(char *buffer, int capacity, int timeoutMs, bool &more)
{
    // CUPS takes the timeout in seconds, so 1500 ms become 1.5. Its negative result for an error
    // or timeout comes out as 0 bytes with more false.
    const ssize_t n = cupsBackChannelRead(buffer, size_t(capacity), timeoutMs / 1000.0);
    more = n > 0;
    return n > 0 ? int(n) : 0;
}

namespace SideChannel {

bool DeviceId(QString &deviceId)
{
    char data[2048];
    // In: the room in the buffer. Out: the bytes received, which bound the conversion below, so no
    // terminating zero is needed.
    int length = int(sizeof data) - 1;
    cups_sc_status_t status = cupsSideChannelDoRequest(CUPS_SC_CMD_GET_DEVICE_ID, data, &length,
                                                        kSideChannelTimeout);
    if (status != CUPS_SC_STATUS_OK || length <= 0)
        return false;
    deviceId = QString::fromUtf8(data, length);
    return true;
}

TState State()
{
    char data[16];
    int length = int(sizeof data);
    if (cupsSideChannelDoRequest(CUPS_SC_CMD_GET_STATE, data, &length, kSideChannelTimeout)
            != CUPS_SC_STATUS_OK
        || length < 1)
        return TState::Unknown;
    const int bits = data[0];
    // On line is tested before busy, so a printer that reports busy without the on-line bit counts
    // as off line.
    if (!(bits & CUPS_SC_STATE_ONLINE))
        return TState::OffLine;
    if (bits & CUPS_SC_STATE_BUSY)
        return TState::Busy;
    return TState::OnLine;
}

} // namespace SideChannel

QString PpdNickName(const QString &ppdPath)
{
    QFile ppd(ppdPath);
    if (!ppd.open(QIODevice::ReadOnly))
        return QString();
    // Anchored at the line start, so *ShortNickName does not match; the first hit ends the
    // reading.
    static const QRegularExpression kNickName(QStringLiteral("^\\*NickName:\\s*\"([^\"]*)\""));
    while (!ppd.atEnd()) {
        const QString line = QString::fromUtf8(ppd.readLine()).trimmed();
        const QRegularExpressionMatch match = kNickName.match(line);
        if (match.hasMatch())
            return match.captured(1).trimmed();
    }
    return QString();
}
