// SPDX-License-Identifier: Apache-2.0
#pragma once

// The ink maintenance actions of an item: head, deep and bearing cleaning,
// the nozzle-check print, the start, final step and cancel of a head or
// ink-box change, and the cleaning after a nozzle check. The item dialog
// (ui/main) and the command-line tool run the same code; what the user
// sees and answers goes through IMaintenanceUser, sleeps through the
// injectable clock.
//
//     TMaintenanceActions actions(context);
//     const TActionResult r = actions.RunItemAction(item);
//     if (r.eEnd == TActionEnd::Close) ...

#include "base/SchemeTypes.h"
#include "functions/MaintenanceWait.h"
#include "functions/NozzleCheck.h"
#include "functions/PrinterReadiness.h"

#include <QString>

class TPrinterLock;

class IMaintenanceUser
{
public:
    enum class TNotice { Information, Warning, Error };
    virtual ~IMaintenanceUser() = default;
    // A question with OK and Cancel; true for OK.
    virtual bool Confirm(const QString &text) = 0;
    // A message (caption HintTitle) with its kind.
    virtual void Tell(const QString &text, TNotice kind) = 0;
    // Lets the user enter the serial of the new head into g_strHeadSN.
    virtual void AskHeadSerial() = 0;
    virtual IWaitProgress &Progress() = 0;
};

// How an action ended for the window that started it.
enum class TActionEnd { StayOpen, Close, EndApplication };
// What happened, for callers that report it (the command-line tool).
enum class TActionStatus {
    Done,          // the printer did the action
    Declined,      // the user answered Cancel to the question
    Refused,       // a check before the action refused it (or another process
                   // holds the printer); nothing was sent
    Failed,        // a send failed, or the wait lost the printer's status
    InvalidSerial, // the head serial is not valid; nothing was sent
    Cancelled,     // a change was cancelled (its cancel command was sent)
    NoAction,      // the item has no action
};

struct TActionResult
{
    TActionStatus eStatus = TActionStatus::NoAction;
    TActionEnd eEnd = TActionEnd::StayOpen;
};

struct TMaintenanceContext
{
    QString PrinterName;
    QString ModelCode;          // SettingCommand of the scheme
    QString JobFolder;          // where the nozzle-check job files are, ending "/"
    IPortStatusReader *pStatus = nullptr;
    IMaintenanceUser *pUser = nullptr;
};

class TMaintenanceActions
{
public:
    explicit TMaintenanceActions(const TMaintenanceContext &context);

    // The item's action by its Icon (btnInksetClick): the checks, then
    // cleaning, deep or bearing cleaning, the final step of a head or box
    // change, or the nozzle check.
    TActionResult RunItemAction(const TSettingItem &item);

    // The single actions, after the checks (portName/bUSBPort from them).
    TActionResult Clean(const QString &portName, bool bUSBPort);
    TActionResult DeepClean(const QString &portName, bool bUSBPort);
    TActionResult BearingClean();
    TActionResult HeadChangeFinal(const QString &portName, bool bUSBPort);
    TActionResult BoxChangeFinal(const QString &shortName, const QString &portName, bool bUSBPort);
    TActionResult NozzleCheck(const QString &itemName);

    // Cleaning after a nozzle check (btnCleanClick): port and busy checks,
    // question, 10 01, wait; the cleaning record is left as it is.
    TActionResult CleanAfterNozzleCheck();

    // The first Start of a change guide: the head serial where the model
    // asks for it, then the start command. False when the guide must stop
    // (invalid serial, refusal); a failed send is told and the guide goes on.
    bool StartGuide(const QString &shortName);

    // The cancel command of a change item (Cancel of the dialog, after its
    // own checks): head changes and box changes A and B.
    TActionResult CancelChange(const TSettingItem &item);

    // The checks before an action; a refusal is told to the user.
    TPrinterReadiness Check(const TReadinessChecks &checks);

private:
    bool Send(const QByteArray &bytes);
    TActionResult SendFailed();
    TActionResult StatusLost();
    // The per-printer lock for `action`; a refusal (another process holds
    // the printer) is told and the action does not start.
    bool Lock(TPrinterLock &lock, const QString &port, const QString &action);
    bool LockPrinterOf(TPrinterLock &lock, const QString &action);
    void Tell(const QString &text, IMaintenanceUser::TNotice kind);
    TWaitResult Wait(TWaitKind kind, const QString &portName, bool bUSBPort);
    TActionResult ChangeResult(const TWaitResult &wait, TWaitKind kind);
    bool EndedEarly(const TWaitResult &wait, TWaitKind kind, TActionResult &result);
    bool HeadSerialForFinal(QString &serial16);
    bool PrintNozzleCheck(const NozzleCheck::TSteps &steps);

    TMaintenanceContext m_Context;
};

// Short name of a maintenance item: its name without the first four
// characters ("Ink_").
QString MaintenanceShortName(const QString &itemName);
