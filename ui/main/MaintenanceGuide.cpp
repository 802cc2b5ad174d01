// SPDX-License-Identifier: Apache-2.0
// The item dialog as the ink maintenance guide: the item's action
// (btnInkset), cleaning after a nozzle check (btnClean), the steps of a
// head or ink-box change (btnNext, btnBack) and their cancel command. The
// actions themselves live in functions/; every exchange runs under the
// exchange guard, so the dialog takes no input while a command or a
// maintenance wait runs and a close asked for meanwhile waits until it ends.

#include "ui/main/SetItem.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "comm/USBPrinterPort.h"
#include "functions/ChangeGuide.h"
#include "functions/HeadSerial.h"
#include "functions/MaintenanceActions.h"
#include "functions/NozzleCheck.h"
#include "platform/WorkFolder.h"
#include "platform/widgets/QtWidgetsCompat.h"
#include "scheme/SchemeOptions2.h"
#include "platform/Trace.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/EndOnSignal.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/IconLibrary.h"
#include "ui/main/MaintenanceUser.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

void TfrmSetItem::FormCreateMaintenance()
{
    connect(btnInkset, &QPushButton::clicked, this, &TfrmSetItem::btnInksetClick);
    connect(btnClean, &QPushButton::clicked, this, &TfrmSetItem::btnCleanClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmSetItem::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &TfrmSetItem::btnBackClick);
    m_count = 0;
    if (WorkFolder::Prepare(m_strJobFolder))
        NozzleCheck::WriteJobFiles(m_strJobFolder);
}

TMaintenanceActions TfrmSetItem::MaintenanceActions(IMaintenanceUser &user,
                                                    IPortStatusReader &status)
{
    TMaintenanceContext context;
    context.PrinterName = g_strPrinterName;
    context.ModelCode = g_SchemeOptions ? g_SchemeOptions->GlobalInfos().SettingCommand : QString();
    context.JobFolder = m_strJobFolder;
    context.pUser = &user;
    context.pStatus = &status;
    return TMaintenanceActions(context);
}

void TfrmSetItem::EndMaintenanceAction(const TActionResult &result)
{
    if (result.eEnd == TActionEnd::StayOpen)
        return;
    reject();
    if (result.eEnd == TActionEnd::EndApplication)
        QCoreApplication::exit(1);
}

void TfrmSetItem::btnInksetClick()
{
    TActionResult result;
    {
        TExchangeGuard guard(this);
        TWindowMaintenanceUser user(this);
        TUSBStatusReader status(*m_USBPort);
        TMaintenanceActions actions = MaintenanceActions(user, status);
        result = actions.RunItemAction(CurrentItem());
    }
    EndMaintenanceAction(result);
}

void TfrmSetItem::btnCleanClick()
{
    TActionResult result;
    {
        TExchangeGuard guard(this);
        TWindowMaintenanceUser user(this);
        TUSBStatusReader status(*m_USBPort);
        TMaintenanceActions actions = MaintenanceActions(user, status);
        result = actions.CleanAfterNozzleCheck();
    }
    EndMaintenanceAction(result);
}

void TfrmSetItem::btnNextClick()
{
    const QString shortName = MaintenanceShortName(CurrentItem().Name);
    const ChangeGuide::TGuide *guide = ChangeGuide::Find(shortName);
    if (!guide)
        return;
    {
        TExchangeGuard guard(this);
        TWindowMaintenanceUser user(this);
        TUSBStatusReader status(*m_USBPort);
        TMaintenanceActions actions = MaintenanceActions(user, status);
        if (!actions.Check(ReadinessChecks::PortAndBusy).Ready())
            return;
        if (DesktopLook::WithoutMnemonic(btnNext->text()) == g_GlobalString.btnInkset) {
            if (!actions.StartGuide(shortName))
                return;
            btnNext->setText(g_GlobalString.Next);
            DesktopLook::AssignMnemonics(this);
        }
    }
    const int step = ChangeGuide::NextStep(*guide, m_count);
    if (ChangeGuide::IsLastStep(*guide, step)) {
        if (guide->bSerialAtLastStep && !HeadSerial::IsValidEntry(g_strHeadSN)) {
            btnInkset->setEnabled(false);
            btnNext->setEnabled(false);
            TWindowMaintenanceUser(this).Tell(g_GlobalString.HeadSNError,
                                              IMaintenanceUser::TNotice::Error);
            reject();
            return;
        }
        btnInkset->setEnabled(true);
        btnNext->setEnabled(false);
    }
    btnBack->setEnabled(true);
    ShowGuideStep(step);
}

void TfrmSetItem::btnBackClick()
{
    const int step = ChangeGuide::BackStep(m_count);
    if (step == 1)
        btnBack->setEnabled(false);
    btnInkset->setEnabled(false);
    btnNext->setEnabled(true);
    ShowGuideStep(step);
}

void TfrmSetItem::ShowGuideStep(int step)
{
    const QString shortName = MaintenanceShortName(CurrentItem().Name);
    const ChangeGuide::TGuide *guide = ChangeGuide::Find(shortName);
    QPixmap picture;
    if (IconLibrary::LoadPicture(ChangeGuide::PictureName(shortName, step), picture, IconLibrary::DrawingFor(this))) {
        tsb3Picture->setPixmap(picture);
        m_iPictureHeight = qRound(QtCompat::DeviceIndependentSize(picture).height());
    } else {
        tsb3Picture->clear();
        m_iPictureHeight = 0;
    }
    SetOuterHeight(SetItemRules::kPictureHeight);
    if (guide)
        lblInfo->setText(ChangeGuide::StepText(*guide, step));
    m_count = step;
}

bool TfrmSetItem::IsChangeItem() const
{
    const QString icon = CurrentItem().Icon;
    return icon == QLatin1String("Ink_Changehead") || icon == QLatin1String("Ink_Changebox");
}

// The window's close button (and a close held during an exchange) on a
// head or ink-box change item is its Cancel button: the change is cancelled
// on the printer before the dialog closes. When a signal ends the program
// a started change is cancelled without questions or messages.
void TfrmSetItem::closeEvent(QCloseEvent *event)
{
    if (!isVisible() || !IsChangeItem()) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    if (ProgramEnding()) {
        CancelStartedGuideQuietly();
        reject();
        return;
    }
    btnCancelClick();
}

void TfrmSetItem::CancelStartedGuideQuietly()
{
    if (m_count == 0)
        return;   // nothing was started on the printer
    TExchangeGuard guard(this);
    TQuietMaintenanceUser user;
    TUSBStatusReader status(*m_USBPort);
    const TActionResult result = MaintenanceActions(user, status).CancelChange(CurrentItem());
    PS_TRACE("change guide cancelled as the program ends: %s",
             result.eStatus == TActionStatus::Cancelled ? "sent" : "not sent");
}

// Cancel of a head or ink-box change item sends the change's cancel
// command before the dialog closes; a printer that is missing or off line
// (already told) gets none.
void TfrmSetItem::CancelMaintenanceThenClose()
{
    const TSettingItem item = CurrentItem();
    QString portName;
    if (!IsChangeItem() || !PrinterCheck::PortOnLine(g_strPrinterName, portName)) {
        reject();
        return;
    }
    {
        TExchangeGuard guard(this);
        TWindowMaintenanceUser user(this);
        TUSBStatusReader status(*m_USBPort);
        MaintenanceActions(user, status).CancelChange(item);
    }
    reject();
}
