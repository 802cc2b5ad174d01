// SPDX-License-Identifier: Apache-2.0
#include "functions/PrinterChoice.h"

#include "comm/PortNames.h"
#include "functions/PrinterModel.h"
#include "functions/QueueStateText.h"

#include <QFileInfo>

#include <algorithm>

namespace PrinterChoice {
namespace {

TPrinterChoice ChoiceOf(const TQueueInfo &queue)
{
    TPrinterChoice choice;
    choice.Queue = queue.Name;
    choice.MakeAndModel = queue.Info.DriverName;
    choice.HasScheme = !queue.Info.DriverName.isEmpty()
                    && QFileInfo(SchemeFileOfDriver(queue.Info.DriverName)).isFile();
    choice.PortName = queue.Info.PortName;
    choice.StateText = QueueStateText::State(queue);
    choice.InkText = QueueStateText::Ink(queue.Markers);
    choice.Markers = queue.Markers;
    return choice;
}

bool HasQueue(const TAttachedPrinter &printer, const QVector<TPrinterChoice> &queues)
{
    return std::any_of(queues.begin(), queues.end(), [&](const TPrinterChoice &queue) {
        return UsbPortNamesMatch(queue.PortName, printer.PortName);
    });
}

QVector<TAttachedChoice> AttachedWithoutQueue(const QVector<TPrinterChoice> &queues)
{
    QVector<TAttachedChoice> attached;
    for (const TAttachedPrinter &printer : ListAttachedPrinters()) {
        if (PrinterModel::InstalledSchemeOf(printer.Model).isEmpty() || HasQueue(printer, queues))
            continue;
        const QString maker = printer.Maker.isEmpty() ? QStringLiteral("Quillory") : printer.Maker;
        attached.append({printer, maker + QLatin1Char(' ') + printer.Model});
    }
    return attached;
}

} // namespace

QVector<TPrinterChoice> List()
{
    QVector<TPrinterChoice> choices;
    for (const TQueueInfo &queue : Spooler().ListPrinters())
        choices.append(ChoiceOf(queue));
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
    choices.Queues = List();
    choices.Attached = AttachedWithoutQueue(choices.Queues);
    return choices;
}

} // namespace PrinterChoice
