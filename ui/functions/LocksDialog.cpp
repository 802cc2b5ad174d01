// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/LocksDialog.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "base/ProgramTexts.h"
#include "ui/functions/FunctionDialog.h"
#include "ui/main/ButtonFit.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"

#include <QFrame>
#include <QPushButton>
#include <QShowEvent>

using namespace FunctionDialog;

// Lets the user send one of three fixed lock commands to the printer. The constructor builds the
// controls, captions them and creates the exchange object that all commands share. The command
// buttons differ only in the value they pass to SendLockCommand, which runs the exchange and
// reports its outcome. Button widths are adjusted when the window is shown, after the captions are
// final.
TLock::TLock(QWidget *parent) : QDialog(parent)
{
    CreateControls();
    FormCreate();
}

TLock::~TLock() = default;

void TLock::CreateControls()
{
    setObjectName(QStringLiteral("Lock"));
    DesktopLook::SetUpDialog(this);
    setWindowTitle(QStringLiteral("屏幕与纸仓锁"));
    setFixedSize(334, 166);
    btnMonitorLock = MakeButton(this, "btnMonitorLock", QStringLiteral("屏幕锁解锁"), QRect(40, 32, 100, 60));
    btnPaperLock = MakeButton(this, "btnPaperLock", QStringLiteral("纸仓锁解锁"), QRect(184, 32, 100, 29));
    btnPaperBoxOpen = MakeButton(this, "btnPaperBoxOpen", QStringLiteral("纸仓锁上锁"), QRect(184, 63, 100, 29));
    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, 120, 334, 46);
    btnBack = MakeButton(pnlBottom, "btnBack", QStringLiteral("返回"), QRect(248, 9, 75, 25));
    connect(btnMonitorLock, &QPushButton::clicked, this, &TLock::btnMonitorLockClick);
    connect(btnPaperLock, &QPushButton::clicked, this, &TLock::btnPaperLockClick);
    connect(btnPaperBoxOpen, &QPushButton::clicked, this, &TLock::btnPaperBoxOpenClick);
    connect(btnBack, &QPushButton::clicked, this, &TLock::btnBackClick);
}

// The designed captions are Chinese only: every caption is given in the
// program's language.
void TLock::FormCreate()
{
    setWindowTitle(ProgramText(TProgramText::LockCaption));
    btnMonitorLock->setText(ProgramText(TProgramText::ScreenUnlock));
    btnPaperLock->setText(ProgramText(TProgramText::PaperUnlock));
    btnPaperBoxOpen->setText(ProgramText(TProgramText::PaperLock));
    btnBack->setText(g_GlobalString.ParametersBtnReturn);
    // SendLockCommand dereferences this object without a test, so it must exist before a button
    // can be clicked. It is created once, with the printer name current at construction.
    m_USBPort = std::make_unique<TFunctionExchange>(g_strPrinterName);
}

// Captions (with the mnemonics given at show) may need more than the
// designed widths; the two paper buttons stay one column.
void TLock::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ButtonFit::Fit(btnMonitorLock);
    ButtonFit::FitRow({btnMonitorLock, btnPaperLock}, 16, width() - 8);
    ButtonFit::Fit(btnPaperBoxOpen);
    // FitRow may have shifted the upper paper button, so the lower one takes its left edge only
    // afterwards.
    btnPaperBoxOpen->move(btnPaperLock->x(), btnPaperBoxOpen->y());
    // Both paper buttons get the wider of the two widths: 100 and 124 would make both 124.
    const int column = qMax(btnPaperLock->width(), btnPaperBoxOpen->width());
    btnPaperLock->resize(column, btnPaperLock->height());
    btnPaperBoxOpen->resize(column, btnPaperBoxOpen->height());
    ButtonFit::Fit(btnBack, true);
}

void TLock::SendLockCommand(Locks::TLockCommand command)
{
    // The guard lasts to the end of the method, so it also covers the message that reports the
    // outcome.
    TExchangeGuard guard(this);
    const TFunctionStatus status =
        RunExchange(this, TExchangeKind::Work, [&] { return Locks::Send(*m_USBPort, command); });
    if (status == TFunctionStatus::Ok)
        ShowHint(this, g_GlobalString.InkFinish, MessageBox::Icon::Information);
    else
        ShowStatus(this, status);
}

void TLock::btnMonitorLockClick()
{
    SendLockCommand(Locks::TLockCommand::ScreenUnlock);
}

void TLock::btnPaperLockClick()
{
    // Go by the command, not the member name: btnPaperLock unlocks the paper compartment, and
    // btnPaperBoxOpen locks it.
    SendLockCommand(Locks::TLockCommand::PaperUnlock);
}

void TLock::btnPaperBoxOpenClick()
{
    SendLockCommand(Locks::TLockCommand::PaperLock);
}

void TLock::btnBackClick()
{
    close();
}
