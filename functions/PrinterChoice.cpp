// SPDX-License-Identifier: Apache-2.0
#include "functions/PrinterChoice.h"

#include "comm/PrinterDiscovery.h"
#include "platform/Spooler.h"

#include <QFileInfo>

#include <algorithm>

namespace PrinterChoice {

QVector<TPrinterChoice> List()
{
    QVector<TPrinterChoice> choices;
    for (const TQueueInfo &queue : Spooler().ListPrinters()) {
        TPrinterChoice choice;
        choice.Queue = queue.Name;
        choice.MakeAndModel = queue.Info.DriverName;
        choice.HasScheme = !queue.Info.DriverName.isEmpty()
                        && QFileInfo(SchemeFileOfDriver(queue.Info.DriverName)).isFile();
        choices.append(choice);
    }
    std::stable_sort(choices.begin(), choices.end(),
                     [](const TPrinterChoice &a, const TPrinterChoice &b) {
                         if (a.HasScheme != b.HasScheme)
                             return a.HasScheme;
                         return a.Queue.compare(b.Queue, Qt::CaseInsensitive) < 0;
                     });
    return choices;
}

} // namespace PrinterChoice
