// SPDX-License-Identifier: Apache-2.0
#include "tools/cupsfilter/FilterCommands.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/PrinterDiscovery.h"
#include "functions/Counters.h"
#include "functions/FunctionExchange.h"
#include "functions/LockTexts.h"
#include "functions/MaintenanceActions.h"
#include "functions/NozzleCheck.h"
#include "functions/PrinterModel.h"
#include "platform/PrinterLock.h"
#include "platform/WorkFolder.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cupsfilter/FilterPrinter.h"
#include "tools/cupsfilter/MarkerReport.h"

#include <QFileInfo>

#include <cstdio>

namespace {

// Carries out the commands of a CUPS command job: head cleaning, nozzle check and ink level
// report. Prepare has to succeed before a command is run, since it loads the g_SchemeOptions in
// which the handlers look up their items. Run picks the handler by the command's first word; the
// handler finds its item, asks the side-channel for the printer's state and takes the printer lock
// before it exchanges anything with the printer. The result comes back as a TCommandOutcome with
// the reason in error, while messages and state reasons go to CUPS through ReportLine.
const char kOffLine[] = "offline-report";
const char kBusy[] = "printer-busy-report";

// The maintenance user of a command job: nobody to ask (the job is the
// answer), messages go to CUPS's log and the printer's state message.
class TJobUser : public IMaintenanceUser, public IWaitProgress
{
public:
    bool Confirm(const QString &) override { return true; }
    void Tell(const QString &text, TNotice kind) override
    {
        // CUPS takes the level of a message from its prefix, so every notice other than
        // Information is logged as an error.
        ReportLine((kind == TNotice::Information ? QStringLiteral("INFO: ") : QStringLiteral("ERROR: "))
                   + text);
    }
    void AskHeadSerial() override {}
    IWaitProgress &Progress() override { return *this; }
    void Begin() override {}
    void Pass(int secondsElapsed, bool, unsigned char) override
    {
        ReportLine(QStringLiteral("INFO: Cleaning the print head (%1 s)").arg(secondsElapsed));
    }
    void End() override {}
};

// The printer's status byte as the cleaning wait reads it, and whether it
// could be read at all. CUPS's usb backend holds the printer's interface
// for the whole job and offers no way to its status byte (its side-channel
// answers "on line" to every state request), so behind it no read
// succeeds.
class TStatusWitness : public IPortStatusReader
{
public:
    bool ReadStatus(const QString &portName, unsigned char &byStatus) override
    {
        const bool read = m_Reader.ReadStatus(portName, byStatus);
        // Once a read has succeeded this stays true; Maintenance needs it after a failed cleaning
        // to tell a real failure from an end that could not be seen.
        m_bAnyRead = m_bAnyRead || read;
        return read;
    }
    bool AnyRead() const { return m_bAnyRead; }

private:
    TUSBStatusReader m_Reader;
    bool m_bAnyRead = false;
};

QString Plain(QString text)
{
    // CUPS reads standard error line by line, so a line break inside a text would start a second
    // line without its prefix.
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

void ReportLine(const QString &line)
{
    std::fprintf(stderr, "%s\n", Plain(line).toUtf8().constData());
    std::fflush(stderr);
}

TFilterCommands::TFilterCommands(const QString &queue, const QString &deviceUri)
    : m_Queue(queue), m_DeviceUri(deviceUri)
{
}

QString TFilterCommands::ModelName() const
{
    return PrinterModel::ModelOfScheme(g_SchemeOptions->GlobalInfos());
}

// False means that no command may be run. g_SchemeOptions is replaced before the file is loaded,
// so it can be set even after a failure; go by the return value, not by the pointer.
bool TFilterCommands::Prepare(QString &error)
{
    g_strPrinterName = m_Queue;
    TPrinterIdentity id;
    id.QueueName = m_Queue;
    TPrinterInfo info;
    id.bQueueFound = Spooler().GetPrinterInfo(m_Queue, info);
    id.PortName = info.PortName;
    id.DriverName = info.DriverName;
    // Without a device ID from the side-channel the scheme is resolved from the queue, port and
    // driver names alone.
    if (SideChannel::DeviceId(id.DeviceId))
        GetDeviceIdModel(id.DeviceId, id.DeviceModel);
    if (!PrinterModel::ResolveSchemeFile(id, g_strSchemeFile, error))
        return false;
    g_SchemeOptions = std::make_unique<TSchemeOptions2>();
    try {
        g_SchemeOptions->LoadFromFile(g_strSchemeFile);
        // Items of a model whose menu the printer carries come from the menu
        // a window downloaded; without it the model offers no command here.
        if (g_SchemeOptions->GlobalInfos().MenuVersion == 0)
            g_SchemeOptions->LoadPrinterMenu(g_strSchemeFile);
    } catch (const TSchemeLoadError &loadError) {
        error = loadError.Message();
        return false;
    }
    // Has to follow the load, because the printer's identity is compared with the settings of the
    // scheme just read.
    const TModelCheck check = PrinterModel::Check(id, g_SchemeOptions->GlobalInfos());
    if (!check.Matches()) {
        error = PrinterModel::MismatchText(m_Queue, check);
        return false;
    }
    return true;
}

TCommandOutcome TFilterCommands::Run(const QString &command, QString &error)
{
    // Only the first word counts, in any letter case: "Clean all" and "clean black" both start the
    // same head cleaning.
    const QString verb = command.section(QLatin1Char(' '), 0, 0);
    if (verb.compare(QLatin1String("Clean"), Qt::CaseInsensitive) == 0)
        return Maintenance(QStringLiteral("Ink_Clean"), QStringLiteral("head cleaning"), error);
    if (verb.compare(QLatin1String("PrintSelfTestPage"), Qt::CaseInsensitive) == 0)
        return Maintenance(QStringLiteral("Ink_Holecheck"), QStringLiteral("nozzle check"), error);
    if (verb.compare(QLatin1String("ReportLevels"), Qt::CaseInsensitive) == 0)
        return ReportLevels(error);
    error = QStringLiteral("Unknown command \"%1\"; nothing was sent.").arg(command);
    return TCommandOutcome::Refused;
}

// Stops at the first command that is not Done, so the ones after it are not started and error
// belongs to the one that stopped the run. An empty list is Done.
TCommandOutcome TFilterCommands::RunAll(const QStringList &commands, QString &error)
{
    for (const QString &command : commands) {
        ReportLine(QStringLiteral("INFO: ") + command);
        const TCommandOutcome outcome = Run(command, error);
        if (outcome != TCommandOutcome::Done)
            return outcome;
    }
    return TCommandOutcome::Done;
}

bool TFilterCommands::PrinterAnswered(TCommandOutcome outcome)
{
    // Refused counts too: it comes from an unknown command or an item the model lacks, not from a
    // printer that is off line, busy or locked.
    return outcome == TCommandOutcome::Done || outcome == TCommandOutcome::Refused;
}

void TFilterCommands::RefreshLevels()
{
    if (m_bLevelsReported)
        return;
    // A local text keeps a failure here out of the caller's error; it is only logged as DEBUG and
    // changes no outcome.
    QString error;
    if (ReportLevels(error) != TCommandOutcome::Done)
        ReportLine(QStringLiteral("DEBUG: Ink levels not refreshed: ") + error);
}

// The first item whose icon or name matches wins. item is overwritten at each step, so after false
// it holds the last item looked at and must not be used.
bool TFilterCommands::FindMaintenanceItem(const QString &nameOrIcon, TSettingItem &item) const
{
    const int32_t count = g_SchemeOptions->GetItemLength(PageCode::Maintenance);
    for (int32_t i = 0; i < count; ++i) {
        g_SchemeOptions->GetItem(PageCode::Maintenance, i, item);
        if (item.Icon == nameOrIcon || item.Name == nameOrIcon)
            return true;
    }
    return false;
}

// The side-channel's view of the printer: an off-line or busy printer gets
// its state reason and nothing is sent.
bool TFilterCommands::PrinterReachable(QString &error)
{
    const SideChannel::TState state = SideChannel::State();
    // Both reasons are written each time, so one left from an earlier job is cleared. A busy
    // printer gives "-offline-report" and "+printer-busy-report".
    ReportLine(QStringLiteral("STATE: %1%2").arg(state == SideChannel::TState::OffLine ? '+' : '-').arg(kOffLine));
    ReportLine(QStringLiteral("STATE: %1%2").arg(state == SideChannel::TState::Busy ? '+' : '-').arg(kBusy));
    if (state == SideChannel::TState::OffLine)
        error = QStringLiteral("The printer is off line; nothing was sent.");
    else if (state == SideChannel::TState::Busy)
        error = QStringLiteral("The printer is busy; nothing was sent.");
    // error must be empty on entry, as leftover text would make a reachable printer look
    // unreachable. States other than OffLine and Busy pass.
    return error.isEmpty();
}

TCommandOutcome TFilterCommands::Maintenance(const QString &icon, const QString &what, QString &error)
{
    TSettingItem item;
    // Looked up first, so a model without the item is Refused before the printer's state is asked
    // or the lock is taken.
    if (!FindMaintenanceItem(icon, item)) {
        error = QStringLiteral("The %1 has no %2; nothing was sent.").arg(ModelName(), what);
        return TCommandOutcome::Refused;
    }
    if (!PrinterReachable(error))
        return TCommandOutcome::Unavailable;
    TPrinterLock lock;
    TLockHolder holder;
    if (!lock.Acquire(m_DeviceUri, LockTexts::ActionOfIcon(icon), holder)) {
        error = LockTexts::Refusal(holder);
        return TCommandOutcome::Unavailable;
    }
    // The context keeps plain pointers to status and user, so both are declared before actions and
    // outlive it.
    TStatusWitness status;
    TJobUser user;
    TMaintenanceContext context;
    context.PrinterName = m_Queue;
    context.ModelCode = g_SchemeOptions->GlobalInfos().SettingCommand;
    context.pStatus = &status;
    context.pUser = &user;
    // Without a work folder the job files are left out and the action is still tried.
    if (WorkFolder::Prepare(context.JobFolder))
        NozzleCheck::WriteJobFiles(context.JobFolder);
    TMaintenanceActions actions(context);
    // Compared after the action: a higher count means that something was sent, even though the
    // action failed.
    const qint64 writtenBefore = BytesWrittenToPrinter();
    const TActionResult result = actions.RunItemAction(item);
    if (result.eStatus == TActionStatus::Done)
        return TCommandOutcome::Done;
    const bool waited = icon == QLatin1String("Ink_Clean");
    // All of this must hold: a cleaning, a failed result, bytes sent and not one status read. If
    // nothing was sent, or the status could be read at least once, the failure is reported as an
    // ordinary one below.
    if (waited && result.eStatus == TActionStatus::Failed && BytesWrittenToPrinter() > writtenBefore
        && !status.AnyRead()) {
        // Sent, but its end cannot be seen: never a false "finished".
        error = QStringLiteral("The %1 was sent to the %2, but its end cannot be seen: the printer's status "
                               "cannot be read while CUPS's usb backend holds it. The printer finishes on its "
                               "own; nothing was recorded.")
                    .arg(what, ModelName());
        return TCommandOutcome::Failed;
    }
    error = QStringLiteral("The %1 did not finish the %2.").arg(ModelName(), what);
    return TCommandOutcome::Failed;
}

TCommandOutcome TFilterCommands::ReportLevels(QString &error)
{
    TSettingItem inquiry;
    if (!FindMaintenanceItem(QStringLiteral("Ink_Inquiry"), inquiry))
        return TCommandOutcome::Done;   // a model without ink has no levels to report
    if (!PrinterReachable(error))
        return TCommandOutcome::Unavailable;
    TPrinterLock lock;
    TLockHolder holder;
    // Shared mode, because the levels are only read here; Maintenance acquires the lock without
    // naming a mode.
    if (!lock.Acquire(m_DeviceUri, QStringLiteral("ink-levels"), holder, TLockMode::Shared)) {
        error = LockTexts::Refusal(holder);
        return TCommandOutcome::Unavailable;
    }
    const TTagSections settings = g_SchemeOptions->GlobalInfos();
    const TFunctionExchange exchange(m_Queue);
    struct TInk { Counters::TKind Kind; const char *Name; const char *Color; };
    QVector<TInk> inks{{Counters::TKind::BlackInk, "Black", "#000000"}};
    if (Counters::ShowsRedInk(settings))
        inks.append({Counters::TKind::RedInk, "Red", "#FF0000"});
    // Collected first and printed after the loop, so when red fails after black was read, no level
    // is reported rather than half of them.
    QVector<TInkLevel> levels;
    for (const TInk &ink : inks) {
        uint32_t value = 0;
        const TFunctionStatus status = Counters::Read(exchange, settings, ink.Kind, value);
        if (status != TFunctionStatus::Ok) {
            // Only these two results mark the printer off line; after others the reasons stay as
            // PrinterReachable wrote them.
            if (status == TFunctionStatus::Failed || status == TFunctionStatus::NotFound)
                ReportLine(QStringLiteral("STATE: +") + QLatin1String(kOffLine));
            error = FunctionStatusText(status) + QStringLiteral(" (the %1 ink level was not read)")
                                                     .arg(QString::fromLatin1(ink.Name).toLower());
            return TCommandOutcome::Failed;
        }
        levels.append({QLatin1String(ink.Name), QLatin1String(ink.Color), int(value)});
    }
    for (const QString &line : MarkerReport::Lines(levels))
        ReportLine(line);
    // Set only once the lines are out, so RefreshLevels tries again after a failed report but not
    // after a complete one.
    m_bLevelsReported = true;
    return TCommandOutcome::Done;
}
