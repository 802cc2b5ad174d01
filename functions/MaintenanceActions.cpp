// SPDX-License-Identifier: Apache-2.0
#include "functions/MaintenanceActions.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/DriverChannel.h"
#include "functions/ChangeGuide.h"
#include "functions/FunctionTexts.h"
#include "functions/HeadSerial.h"
#include "functions/LockTexts.h"
#include "functions/MaintenanceCommands.h"
#include "functions/NozzleCheck.h"
#include "functions/PrinterCommand.h"
#include "functions/TimeData.h"
#include "platform/Clock.h"
#include "platform/PrinterLock.h"
#include "platform/Trace.h"

#include <QDateTime>

using TNotice = IMaintenanceUser::TNotice;

namespace {

// Tells the boxes whose final step is ChangeFinal and whose Cancel is sent to the printer from the
// others, which BoxChangeFinal treats differently on both points.
bool IsBoxAOrB(const QString &shortName)
{
    return shortName == QLatin1String("ChangeboxA") || shortName == QLatin1String("ChangeboxB");
}

TActionResult Ended(TActionStatus status, TActionEnd end)
{
    return TActionResult{status, end};
}

// What the user sees while the steps of an action take seconds (the
// waiting window, or progress lines), from construction to destruction.
class TProgressShown
{
public:
    explicit TProgressShown(IWaitProgress &progress) : m_Progress(progress) { m_Progress.Begin(); }
    // Ending in the destructor takes the display down on every way out, including the early
    // returns of PrintNozzleCheck when a job or command fails.
    ~TProgressShown() { m_Progress.End(); }
    // A copy would call End a second time for one Begin.
    TProgressShown(const TProgressShown &) = delete;
    TProgressShown &operator=(const TProgressShown &) = delete;

private:
    IWaitProgress &m_Progress;
};

} // namespace

// "Ink_ChangeboxA" becomes "ChangeboxA". The prefix is not checked, only cut off; a name of four
// characters or fewer gives an empty string.
QString MaintenanceShortName(const QString &itemName)
{
    return itemName.mid(4);
}

// The context is copied, but pStatus and pUser in it are plain pointers that are used without a
// null check. Both must be set and must outlive this object.
TMaintenanceActions::TMaintenanceActions(const TMaintenanceContext &context) : m_Context(context)
{
}

void TMaintenanceActions::Tell(const QString &text, TNotice kind)
{
    m_Context.pUser->Tell(text, kind);
}

// Takes no lock itself. RunItemAction, CleanAfterNozzleCheck, StartGuide and CancelChange ask for
// it before they get here; a caller that uses one of the single actions directly has to see to
// that itself.
bool TMaintenanceActions::Send(const QByteArray &bytes)
{
    return PrinterCommand::Send(m_Context.PrinterName, bytes);
}

// Common ending of an action whose command could not be sent. StartGuide shows the same text
// without using this, because a guide goes on after a failed send.
TActionResult TMaintenanceActions::SendFailed()
{
    Tell(g_GlobalString.SetPrinterFail, TNotice::Warning);
    return Ended(TActionStatus::Failed, TActionEnd::Close);
}

// The wait ended because the printer's status could no longer be read: the
// action's end was not seen, so nothing is recorded and it is no success.
TActionResult TMaintenanceActions::StatusLost()
{
    Tell(FunctionTexts::StatusLost(), TNotice::Error);
    return Ended(TActionStatus::Failed, TActionEnd::Close);
}

// A wait that ended before the printer was done: the status was lost, or
// the user stopped it. A stopped change is cancelled on the printer, so
// that it is not left in change mode; a stopped cleaning goes on in the
// printer but is not recorded.
bool TMaintenanceActions::EndedEarly(const TWaitResult &wait, TWaitKind kind, TActionResult &result)
{
    // Comes before the test for a stop by the user: once the status is lost, no cancel command is
    // sent, even if the user stopped the wait too.
    if (wait.bStatusLost) {
        result = StatusLost();
        return true;
    }
    // The only way to return false is in here, when WaitSucceeded accepts the wait. The caller
    // then carries on, and result has not been touched.
    if (!wait.bStopped) {
        if (WaitSucceeded(wait))
            return false;
        // The printer left the action in another state: it is named, and
        // nothing is recorded.
        Tell(wait.byLastStatus == PortStatus::NoInkBox ? g_GlobalString.mNoInkBox
                                                       : FunctionTexts::WaitEndedInState(wait.byLastStatus),
             TNotice::Error);
        result = Ended(TActionStatus::Failed, TActionEnd::Close);
        return true;
    }
    if (kind == TWaitKind::Cleaning) {
        Tell(FunctionTexts::CleaningWaitStopped(), TNotice::Warning);
        result = Ended(TActionStatus::Failed, TActionEnd::Close);
        return true;
    }
    // Cleaning has returned above, so what is left is a change: the head has its own cancel
    // command, a box gets the other one.
    const QByteArray cancel = kind == TWaitKind::HeadChange ? MaintenanceCommand::HeadChangeCancel()
                                                            : MaintenanceCommand::BoxChangeCancel();
    // If the cancel does not go out, the result is Failed and not Cancelled, since the printer may
    // still be in change mode.
    if (!Send(cancel)) {
        result = SendFailed();
        return true;
    }
    Tell(FunctionTexts::ChangeWaitStopped(), TNotice::Warning);
    result = Ended(TActionStatus::Cancelled, TActionEnd::Close);
    return true;
}

// The lock of the printer's port, when the printer is found; a printer
// that is not found is not written to either (the send fails and says so).
bool TMaintenanceActions::LockPrinterOf(TPrinterLock &lock, const QString &action)
{
    QString port;
    // True here means "go on", not "locked". A caller that later learns the port has to test
    // IsHeld, as RunItemAction does.
    if (!PrinterCheck::PortOnLine(m_Context.PrinterName, port))
        return true;
    return Lock(lock, port, action);
}

// The lock object belongs to the caller, whose scope decides how long the printer stays reserved.
// On refusal the holder filled in by Acquire supplies the text.
bool TMaintenanceActions::Lock(TPrinterLock &lock, const QString &port, const QString &action)
{
    TLockHolder holder;
    if (lock.Acquire(port, action, holder))
        return true;
    Tell(LockTexts::Refusal(holder), TNotice::Error);
    return false;
}

TWaitResult TMaintenanceActions::Wait(TWaitKind kind, const QString &portName, bool bUSBPort)
{
    return MaintenanceWait(kind, portName, bUSBPort, *m_Context.pStatus, m_Context.pUser->Progress());
}

// The result also carries PortName and bUSBPort, which the actions need for their waits, so
// callers keep it and do not only ask Ready().
TPrinterReadiness TMaintenanceActions::Check(const TReadinessChecks &checks)
{
    const TPrinterReadiness ready = CheckPrinterReady(m_Context.PrinterName, *m_Context.pStatus, checks);
    if (!ready.Ready())
        Tell(ReadinessMessage(ready.eResult), TNotice::Error);
    return ready;
}

TActionResult TMaintenanceActions::RunItemAction(const TSettingItem &item)
{
    // Held until the action has ended, the cleaning record included. Taken
    // before the printer's state is asked: a second program is told who
    // holds the printer, not only that it is cleaning for them.
    TPrinterLock lock;
    if (!LockPrinterOf(lock, LockTexts::ActionOfIcon(item.Icon)))
        return Ended(TActionStatus::Refused, TActionEnd::StayOpen);
    const TPrinterReadiness ready = Check(ReadinessChecks::Maintenance);
    // Told apart from the other refusals because it ends the whole application; the rest leave the
    // dialog open for another try.
    if (ready.eResult == TReadiness::NotOpened)
        return Ended(TActionStatus::Refused, TActionEnd::EndApplication);
    if (!ready.Ready())
        return Ended(TActionStatus::Refused, TActionEnd::StayOpen);
    // Reached without a lock when the port was not found at the first attempt but the check has
    // since found the printer. Locking the port from the check closes that gap before anything is
    // sent.
    if (!lock.IsHeld() && !Lock(lock, ready.PortName, LockTexts::ActionOfIcon(item.Icon)))
        return Ended(TActionStatus::Refused, TActionEnd::StayOpen);
    const QString &icon = item.Icon;
    if (icon == QLatin1String("Ink_Clean"))
        return Clean(ready.PortName, ready.bUSBPort);
    if (icon == QLatin1String("Ink_Deepclean"))
        return DeepClean(ready.PortName, ready.bUSBPort);
    if (icon == QLatin1String("Ink_Bearing_Clean"))
        return BearingClean();
    if (icon == QLatin1String("Ink_Changehead"))
        return HeadChangeFinal(ready.PortName, ready.bUSBPort);
    // BoxChangeFinal compares names without their prefix, so the item name is shortened first.
    if (icon == QLatin1String("Ink_Changebox"))
        return BoxChangeFinal(MaintenanceShortName(item.Name), ready.PortName, ready.bUSBPort);
    if (icon == QLatin1String("Ink_Holecheck"))
        return NozzleCheck(item.Name);
    // An icon without an action gets here only after the lock and the checks, but nothing has been
    // sent.
    return Ended(TActionStatus::NoAction, TActionEnd::StayOpen);
}

// The cleaning record is read and written after the wait, under the lock
// the caller holds: no other action can count a cleaning in between.
TActionResult TMaintenanceActions::Clean(const QString &portName, bool bUSBPort)
{
    if (!Send(MaintenanceCommand::Clean()))
        return SendFailed();
    TActionResult early;
    // An early end returns before the record is touched, so a stopped or failed cleaning is not
    // counted.
    if (EndedEarly(Wait(TWaitKind::Cleaning, portName, bUSBPort), TWaitKind::Cleaning, early))
        return early;
    QString record;
    TimeData::Read(m_Context.PrinterName, record);
    Tell(g_GlobalString.CleanFinish, TNotice::Information);
    TimeData::Write(m_Context.PrinterName, TimeData::AfterClean(record));
    return Ended(TActionStatus::Done, TActionEnd::Close);
}

TActionResult TMaintenanceActions::DeepClean(const QString &portName, bool bUSBPort)
{
    // Taken before the question and the wait, so the time handed to AfterDeepClean is when the
    // action was begun, not when the printer finished.
    const QDateTime cleanedAt = QDateTime::currentDateTime();
    if (!m_Context.pUser->Confirm(g_GlobalString.DeepClean))
        return Ended(TActionStatus::Declined, TActionEnd::StayOpen);
    if (!Send(MaintenanceCommand::DeepClean()))
        return SendFailed();
    TActionResult early;
    if (EndedEarly(Wait(TWaitKind::Cleaning, portName, bUSBPort), TWaitKind::Cleaning, early))
        return early;
    QString record;
    TimeData::Read(m_Context.PrinterName, record);
    Tell(g_GlobalString.DeepCleanFinish, TNotice::Information);
    TimeData::Write(m_Context.PrinterName, TimeData::AfterDeepClean(record, cleanedAt));
    return Ended(TActionStatus::Done, TActionEnd::Close);
}

// Sends and returns without waiting for the printer, and leaves the cleaning record alone. Done
// therefore means that the command was sent, and the message speaks of a start.
TActionResult TMaintenanceActions::BearingClean()
{
    if (!m_Context.pUser->Confirm(g_GlobalString.BearingClean))
        return Ended(TActionStatus::Declined, TActionEnd::StayOpen);
    if (!Send(MaintenanceCommand::BearingClean()))
        return SendFailed();
    Tell(FunctionTexts::BearingCleanStarted(), TNotice::Information);
    return Ended(TActionStatus::Done, TActionEnd::Close);
}

// The serial the final head command carries. A model that asks for it only
// at the end (none was entered during this run) asks now.
bool TMaintenanceActions::HeadSerialForFinal(QString &serial16)
{
    // Models that ask at the start have had their serial entered in StartGuide. It stays in the
    // global g_strHeadSN until this step, so an entry already there is not asked for again.
    if (g_strHeadSN.isEmpty() && !HeadSerial::AskedAtStart(m_Context.ModelCode))
        m_Context.pUser->AskHeadSerial();
    // Checks and pads in one call; false makes HeadChangeFinal stop before it sends anything.
    return HeadSerial::Padded(g_strHeadSN, serial16);
}

// Shared ending of head and box changes. The kind must be the one that was waited for, because
// EndedEarly picks the cancel command by it.
TActionResult TMaintenanceActions::ChangeResult(const TWaitResult &wait, TWaitKind kind)
{
    TActionResult early;
    if (EndedEarly(wait, kind, early))
        return early;
    Tell(g_GlobalString.InkFinish, TNotice::Information);
    return Ended(TActionStatus::Done, TActionEnd::Close);
}

TActionResult TMaintenanceActions::HeadChangeFinal(const QString &portName, bool bUSBPort)
{
    // Cancel is an action of its own here: the guide may already have put the printer into change
    // mode, so the cancel command is sent and the result is Cancelled, not Declined.
    if (!m_Context.pUser->Confirm(g_GlobalString.StarorCancel)) {
        if (!Send(MaintenanceCommand::HeadChangeCancel()))
            return SendFailed();
        return Ended(TActionStatus::Cancelled, TActionEnd::Close);
    }
    QByteArray bytes = MaintenanceCommand::ChangeFinal();
    if (HeadSerial::SentWithFinal(m_Context.ModelCode)) {
        QString serial16;
        if (!HeadSerialForFinal(serial16)) {
            Tell(HeadSerial::RejectionText(), TNotice::Error);
            // The dialog stays open so that the step can be tried again; the printer has received
            // nothing from this one.
            return Ended(TActionStatus::InvalidSerial, TActionEnd::StayOpen);
        }
        bytes = MaintenanceCommand::HeadChangeFinalWithSerial(serial16);
    }
    if (!Send(bytes))
        return SendFailed();
    return ChangeResult(Wait(TWaitKind::HeadChange, portName, bUSBPort), TWaitKind::HeadChange);
}

TActionResult TMaintenanceActions::BoxChangeFinal(const QString &shortName, const QString &portName,
                                                  bool bUSBPort)
{
    if (!m_Context.pUser->Confirm(g_GlobalString.StarorCancel)) {
        // The name is tested first, so Send runs for boxes A and B only. For another box, Cancel
        // ends the step without a command.
        if (IsBoxAOrB(shortName) && !Send(MaintenanceCommand::BoxChangeCancel()))
            return SendFailed();
        return Ended(TActionStatus::Cancelled, TActionEnd::Close);
    }
    // Boxes A and B are completed with the final command; for another box this step sends the
    // start command. Both are followed by the same wait.
    const QByteArray bytes = IsBoxAOrB(shortName) ? MaintenanceCommand::ChangeFinal()
                                                  : MaintenanceCommand::BoxChangeStart();
    if (!Send(bytes))
        return SendFailed();
    return ChangeResult(Wait(TWaitKind::BoxChange, portName, bUSBPort), TWaitKind::BoxChange);
}

TActionResult TMaintenanceActions::NozzleCheck(const QString &itemName)
{
    if (!m_Context.pUser->Confirm(g_GlobalString.Holecheck))
        return Ended(TActionStatus::Declined, TActionEnd::StayOpen);
    // PrintNozzleCheck has taken the waiting window down by the time it returns, so neither
    // message below appears on top of it.
    if (!PrintNozzleCheck(NozzleCheck::StepsFor(itemName)))
        return SendFailed();
    Tell(FunctionTexts::NozzleCheckPrinted(), TNotice::Information);
    return Ended(TActionStatus::Done, TActionEnd::Close);
}

// The steps of a nozzle check, with the waiting window up over their
// pauses of several seconds; false when a job or command failed.
bool TMaintenanceActions::PrintNozzleCheck(const NozzleCheck::TSteps &steps)
{
    const TProgressShown shown(m_Context.pUser->Progress());
    // Job and command are each optional, but their order is fixed: job, pause, command, pause,
    // form feed. A failure ends the sequence at once, and the form feed is then not sent.
    if (steps.JobFile) {
        QByteArray job;
        // If the job file cannot be read, the || stops there and nothing is printed.
        if (!NozzleCheck::ReadJob(m_Context.JobFolder, steps.JobFile, job)
            || !PrintRawJob(m_Context.PrinterName, job))
            return false;
        Clock::Sleep(steps.nSleepAfterJobMs);
    }
    if (steps.Command) {
        if (!Send(steps.Command()))
            return false;
        Clock::Sleep(steps.nSleepAfterCommandMs);
    }
    // Without a form feed this is true at once; otherwise the outcome of sending it decides.
    return !steps.bFormFeed || Send(MaintenanceCommand::FormFeed());
}

// Checks first and locks second, the reverse of RunItemAction, so the port is known and Lock can
// be called directly.
TActionResult TMaintenanceActions::CleanAfterNozzleCheck()
{
    const TPrinterReadiness ready = Check(ReadinessChecks::PortAndBusy);
    if (!ready.Ready())
        return Ended(TActionStatus::Refused, TActionEnd::StayOpen);
    TPrinterLock lock;
    if (!Lock(lock, ready.PortName, QStringLiteral("clean")))
        return Ended(TActionStatus::Refused, TActionEnd::StayOpen);
    // Asked with the lock already held, so no other program that takes the lock can start an
    // action while the question is open.
    if (!m_Context.pUser->Confirm(g_GlobalString.Clean))
        return Ended(TActionStatus::Declined, TActionEnd::StayOpen);
    if (!Send(MaintenanceCommand::Clean()))
        return SendFailed();
    TActionResult early;
    if (EndedEarly(Wait(TWaitKind::Cleaning, ready.PortName, ready.bUSBPort), TWaitKind::Cleaning, early))
        return early;
    Tell(g_GlobalString.CleanFinish, TNotice::Information);
    return Ended(TActionStatus::Done, TActionEnd::Close);
}

bool TMaintenanceActions::StartGuide(const QString &shortName)
{
    const ChangeGuide::TGuide *guide = ChangeGuide::Find(shortName);
    // An item without a guide has nothing to start, which counts as success.
    if (!guide)
        return true;
    // Local to this call, so it does not cover the time the user spends in the guide; the final
    // step takes a lock of its own in RunItemAction.
    TPrinterLock lock;
    if (!LockPrinterOf(lock, guide->eKind == ChangeGuide::TKind::Head ? QStringLiteral("head-change") : QStringLiteral("ink-box-change")))
        return false;
    if (guide->eKind == ChangeGuide::TKind::Head) {
        // The serial is settled before the start command, so a rejected entry stops the guide
        // while the printer is still out of change mode.
        if (HeadSerial::AskedAtStart(m_Context.ModelCode)) {
            m_Context.pUser->AskHeadSerial();
            if (!HeadSerial::IsValidEntry(g_strHeadSN)) {
                Tell(HeadSerial::RejectionText(), TNotice::Error);
                return false;
            }
        }
        if (!Send(MaintenanceCommand::HeadChangeStart()))
            Tell(g_GlobalString.SetPrinterFail, TNotice::Warning);
    } else if (guide->bStartCommand && !Send(MaintenanceCommand::BoxChangeStart())) {
        Tell(g_GlobalString.SetPrinterFail, TNotice::Warning);
    }
    return true;
}

TActionResult TMaintenanceActions::CancelChange(const TSettingItem &item)
{
    QByteArray bytes;
    // The command is chosen before the lock is taken, so an item that is no change returns without
    // reserving the printer. Only the icon counts here, not which box it is.
    if (item.Icon == QLatin1String("Ink_Changehead"))
        bytes = MaintenanceCommand::HeadChangeCancel();
    else if (item.Icon == QLatin1String("Ink_Changebox"))
        bytes = MaintenanceCommand::BoxChangeCancel();
    else
        return Ended(TActionStatus::NoAction, TActionEnd::Close);
    TPrinterLock lock;
    if (!LockPrinterOf(lock, QStringLiteral("change-cancel")))
        return Ended(TActionStatus::Refused, TActionEnd::StayOpen);
    if (!Send(bytes))
        return SendFailed();
    // No wait follows: Cancelled means that the cancel command was sent.
    return Ended(TActionStatus::Cancelled, TActionEnd::Close);
}
