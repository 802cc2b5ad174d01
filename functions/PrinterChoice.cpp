// SPDX-License-Identifier: Apache-2.0
#include "functions/PrinterChoice.h"

#include "comm/PortNames.h"
#include "functions/PrinterModel.h"
#include "functions/QueueStateText.h"

#include <QFileInfo>

#include <algorithm>

namespace PrinterChoice {
namespace {

// The model the attached printer on `port` reports, when it has a scheme.
QString SupportedModelOnPort(const QString &port, const QList<TAttachedPrinter> &attached)
{
    // The first match wins. A printer on the right port whose model has no installed scheme is
    // passed over, and the search goes on.
    for (const TAttachedPrinter &printer : attached) {
        if (UsbPortNamesMatch(port, printer.PortName) && !PrinterModel::InstalledSchemeOf(printer.Model).isEmpty())
            return printer.Model;
    }
    return QString();
}

TPrinterChoice ChoiceOf(const TQueueInfo &queue, const QList<TAttachedPrinter> &attached)
{
    TPrinterChoice choice;
    choice.Queue = queue.Name;
    choice.MakeAndModel = queue.Info.DriverName;
    // The empty name is ruled out first, so no scheme path is built from it.
    choice.HasScheme = !queue.Info.DriverName.isEmpty()
                    && QFileInfo(SchemeFileOfDriver(queue.Info.DriverName)).isFile();
    choice.PortName = queue.Info.PortName;
    choice.StateText = QueueStateText::State(queue);
    choice.InkText = QueueStateText::Ink(queue.Markers);
    choice.Markers = queue.Markers;
    choice.MarkerChangeTime = queue.MarkerChangeTime;
    choice.ReportsLevels = queue.Commands.contains(QLatin1String("ReportLevels"), Qt::CaseInsensitive);
    // A queue that is printing still counts as ready; only a stopped state or refused jobs rule it
    // out.
    choice.Ready = queue.State != TQueueState::Stopped && queue.AcceptingJobs;
    // The queue's own driver takes precedence. The attached printer is asked only when that driver
    // has no scheme file, so PrinterModel and PpdToUse stay empty for a queue that already works,
    // even with its printer plugged in.
    if (!choice.HasScheme) {
        choice.PrinterModel = SupportedModelOnPort(queue.Info.PortName, attached);
        if (!choice.PrinterModel.isEmpty()) {
            choice.HasScheme = true;
            choice.PpdToUse = PrinterModel::PpdOf(choice.PrinterModel);
        }
    }
    return choice;
}

// Compares ports only, so a queue counts even when it has no scheme; its printer is then not
// offered a second time as one without a queue.
bool HasQueue(const TAttachedPrinter &printer, const QVector<TPrinterChoice> &queues)
{
    return std::any_of(queues.begin(), queues.end(), [&](const TPrinterChoice &queue) {
        return UsbPortNamesMatch(queue.PortName, printer.PortName);
    });
}

QVector<TAttachedChoice> AttachedWithoutQueue(const QList<TAttachedPrinter> &printers,
                                              const QVector<TPrinterChoice> &queues)
{
    QVector<TAttachedChoice> attached;
    for (const TAttachedPrinter &printer : printers) {
        if (PrinterModel::InstalledSchemeOf(printer.Model).isEmpty() || HasQueue(printer, queues))
            continue;
        // Some printers report no maker, and the fallback keeps the shown name from starting with
        // a blank.
        const QString maker = printer.Maker.isEmpty() ? QStringLiteral("Quillory") : printer.Maker;
        attached.append({printer, maker + QLatin1Char(' ') + printer.Model});
    }
    return attached;
}

} // namespace

QVector<TPrinterChoice> List(const QList<TAttachedPrinter> &attached)
{
    QVector<TPrinterChoice> choices;
    for (const TQueueInfo &queue : Spooler().ListPrinters())
        choices.append(ChoiceOf(queue, attached));
    // A stable sort, so names that differ only in case keep the spooler's order. With schemes for
    // "b" and "C" but not for "A", the result is b, C, A.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const TPrinterChoice &a, const TPrinterChoice &b) {
                         if (a.HasScheme != b.HasScheme)
                             return a.HasScheme;
                         return a.Queue.compare(b.Queue, Qt::CaseInsensitive) < 0;
                     });
    return choices;
}

TPrinterChoices Collect()
{
    TPrinterChoices choices;
    // Fetched once and used for both lists, so that a printer plugged in between the two steps
    // cannot make them disagree.
    const QList<TAttachedPrinter> attached = ListAttachedPrinters();
    choices.Queues = List(attached);
    // Needs the finished queue list, because a printer is left out when one of those queues uses
    // its port.
    choices.Attached = AttachedWithoutQueue(attached, choices.Queues);
    return choices;
}

QStringList QueuesWithStaleLevels(const QVector<TPrinterChoice> &queues, qint64 since)
{
    QStringList stale;
    for (const TPrinterChoice &queue : queues) {
        // The comparison is strict: with since at 1000, levels from 999 are stale and those from
        // 1000 are current. Missing markers count as stale whatever their time says.
        if (queue.ReportsLevels && queue.Ready && (queue.Markers.isEmpty() || queue.MarkerChangeTime < since))
            stale.append(queue.Queue);
    }
    return stale;
}

QStringList RequestLevels(const QStringList &queues)
{
    // Holds only the queues whose job was accepted. A refused one is left out and the rest are
    // still tried, so a caller can compare the result with its request to see which failed.
    QStringList sent;
    for (const QString &queue : queues) {
        if (Spooler().SendCommandJob(queue, {QStringLiteral("ReportLevels")}))
            sent.append(queue);
    }
    return sent;
}

} // namespace PrinterChoice
