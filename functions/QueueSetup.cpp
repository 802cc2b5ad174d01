// SPDX-License-Identifier: Apache-2.0
#include "functions/QueueSetup.h"

#include "base/ProgramTexts.h"
#include "platform/Spooler.h"

#include <QRegularExpression>

namespace {
// Adds a CUPS queue for an attached printer and puts the outcome into a message for the user.
// AddQueue needs a reachable spooler and a driver for the model before it picks a free name and
// asks for the queue; afterwards it looks the queue up again. The function held here is a second
// way to add it, tried only after the answer NotAllowed, so it must be set before AddQueue is
// called.
QueueSetup::TPrivilegedAdd g_PrivilegedAdd;
} // namespace

namespace QueueSetup {
namespace {

QStringList QueueNames()
{
    QStringList names;
    for (const TQueueInfo &queue : Spooler().ListPrinters())
        names.append(queue.Name);
    return names;
}

QString RefusalText(const TSpoolerResult &result, const QString &makeAndModel)
{
    switch (result.Answer) {
    case TSpoolerAnswer::NotAllowed:
        return ProgramText(TProgramText::AddNotAllowed).arg(makeAndModel, result.Detail);
    case TSpoolerAnswer::Unreachable:
        return ProgramText(TProgramText::AddUnreachable).arg(makeAndModel, result.Detail);
    case TSpoolerAnswer::Refused:
    case TSpoolerAnswer::NotSupported:
    // Done is listed to cover the whole enumeration; AddQueue asks for this text only when the
    // answer is something else.
    case TSpoolerAnswer::Done:
        break;
    }
    return ProgramText(TProgramText::AddRefused).arg(makeAndModel, result.Detail);
}

// CUPS confirmed the change; the queue must also be there, on the printer.
bool Listed(const QString &queue, const QString &portName)
{
    TPrinterInfo info;
    return Spooler().GetPrinterInfo(queue, info) && info.PortName == portName;
}

} // namespace

QString NewQueueName(const TAttachedChoice &printer, const QStringList &taken)
{
    static const QRegularExpression kNotInName(QStringLiteral("[^A-Za-z0-9_.-]+"));
    QString base = printer.MakeAndModel;
    // A run of unsuitable characters becomes one underscore: "Quillory IJ / 700" gives
    // "Quillory_IJ_700".
    base.replace(kNotInName, QStringLiteral("_"));
    // The cut leaves room for the number added below, within the 127 characters CUPS allows for a
    // name.
    base = base.left(100);
    QString name = base;
    // The number is always added to the base, so with the plain name and "_2" taken the next try
    // ends in "_3", not "_2_3".
    for (int number = 2; taken.contains(name, Qt::CaseInsensitive); ++number)
        name = base + QStringLiteral("_%1").arg(number);
    return name;
}

void SetPrivilegedAdd(TPrivilegedAdd add)
{
    g_PrivilegedAdd = std::move(add);
}

TQueueSetupResult AddQueue(const TAttachedChoice &printer)
{
    TQueueSetupResult result;
    const QString &model = printer.MakeAndModel;
    if (!Spooler().Reachable()) {
        result.Message = ProgramText(TProgramText::AddUnreachable).arg(model, QStringLiteral("no connection"));
        return result;
    }
    const QString driver = Spooler().DriverForModel(model);
    if (driver.isEmpty()) {
        result.Message = ProgramText(TProgramText::AddNoDriver).arg(model);
        return result;
    }
    result.Queue = NewQueueName(printer, QueueNames());
    const TNewQueue queue{result.Queue, printer.Printer.PortName, driver, model};
    TSpoolerResult answer = Spooler().AddQueue(queue);
    if (answer.Answer == TSpoolerAnswer::NotAllowed && g_PrivilegedAdd) {
        const TSpoolerResult privileged = g_PrivilegedAdd(queue);
        // Any other privileged answer, a new refusal included, replaces the first one, so the
        // message describes the last real attempt.
        if (privileged.Answer != TSpoolerAnswer::NotSupported)
            answer = privileged;
    }
    if (answer.Answer != TSpoolerAnswer::Done) {
        result.Message = RefusalText(answer, model);
        return result;
    }
    if (!Listed(result.Queue, printer.Printer.PortName)) {
        result.Message = ProgramText(TProgramText::AddNotListed).arg(result.Queue, model);
        return result;
    }
    result.Done = true;
    result.Message = ProgramText(TProgramText::AddDone).arg(result.Queue, model);
    return result;
}

} // namespace QueueSetup
