// SPDX-License-Identifier: Apache-2.0
#include "ui/functions/NormalSetDialog.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "functions/NormalSet.h"
#include "scheme/SchemeOptions2.h"
#include "ui/functions/FunctionDialog.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FunctionDialog;

// Sends the command of the current setting item and shows what the printer replies. The
// constructor lays out the window and then takes the explanation and note from CurrentItem, so the
// item must be chosen before the dialog is created. btnSetClick asks for the item again and passes
// it to NormalSet::Run; a reply is kept in m_iPrinterItemValue and displayed, while any other
// outcome becomes a message.
TNormalSet::TNormalSet(QWidget *parent) : QDialog(parent)
{
    CreateControls();
    FormCreate();
}

TNormalSet::~TNormalSet() = default;

void TNormalSet::CreateControls()
{
    setObjectName(QStringLiteral("NormalSet"));
    DesktopLook::SetUpDialog(this);
    setWindowTitle(QStringLiteral("打印机设置"));
    setFixedSize(308, 242);
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, 308, 200);
    grpInfo = new QGroupBox(QStringLiteral("说明"), pnlTop);
    grpInfo->setObjectName(QStringLiteral("grpInfo"));
    QFont bold = font();
    bold.setBold(true);
    grpInfo->setFont(bold);
    grpInfo->setGeometry(8, 8, 292, 112);
    lblInfo = new QLabel(grpInfo);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    // Child widgets inherit the group box's bold font, so the note is given the dialog's normal
    // font explicitly; only the title stays bold.
    lblInfo->setFont(font());
    lblInfo->setWordWrap(true);
    DesktopLook::FitNote(lblInfo);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DesktopLook::NoteLayout(grpInfo)->addWidget(lblInfo);
    lblReturnInfo = new QLabel(QStringLiteral("打印机返回值："), pnlTop);
    lblReturnInfo->setObjectName(QStringLiteral("lblReturnInfo"));
    lblReturnInfo->setGeometry(8, 128, 292, 32);
    lblReturnInfo->setWordWrap(true);
    lblReturn = new QLabel(pnlTop);
    lblReturn->setObjectName(QStringLiteral("lblReturn"));
    lblReturn->setGeometry(32, 168, 268, 24);
    lblReturn->setFont(QFont(font().family(), 10, QFont::Bold));
    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, 200, 308, 42);
    btnSet = MakeButton(pnlBottom, "btnSet", QStringLiteral("设置"), QRect(8, 8, 75, 25));
    btnCancel = MakeButton(pnlBottom, "btnCancel", QStringLiteral("返回"), QRect(224, 8, 75, 25));
    connect(btnSet, &QPushButton::clicked, this, &TNormalSet::btnSetClick);
    connect(btnCancel, &QPushButton::clicked, this, &TNormalSet::btnCancelClick);
}

void TNormalSet::FormCreate()
{
    const TSettingItem item = CurrentItem();
    setWindowTitle(g_GlobalString.ParametersCaption);
    lblReturnInfo->setText(item.Explain);
    grpInfo->setTitle(g_GlobalString.ParametersNoteTitle);
    lblInfo->setText(item.Note);
    btnCancel->setText(g_GlobalString.ParametersBtnCancel);
    btnSet->setText(g_GlobalString.ParametersBtnSet);
}

void TNormalSet::btnSetClick()
{
    // The options are dereferenced for the run below, so without them a click does nothing.
    if (!g_SchemeOptions)
        return;
    TExchangeGuard guard(this);
    const TSettingItem item = CurrentItem();
    NormalSet::TResult result;
    // The lambda always returns true because the real outcome travels in result, which is examined
    // afterwards.
    RunWork(this, TExchangeKind::Work, [&] {
        result = NormalSet::Run(*g_SchemeOptions, g_strPrinterName, g_byPage, g_strCurrentPort, item);
        return true;
    });
    if (result.Outcome == NormalSet::TOutcome::Replied) {
        m_iPrinterItemValue = result.ReplyText;
        // The command has been carried out by now, so the button offers to return instead of to
        // cancel. The window stays open for the reply to be read.
        btnCancel->setText(g_GlobalString.ParametersBtnReturn);
        lblReturn->setText(m_iPrinterItemValue);
        return;
    }
    // Starts as true, so the error icon is used unless OutcomeText clears the flag.
    bool error = true;
    const QString text = NormalSet::OutcomeText(result.Outcome, error);
    ShowHint(this, text, error ? MessageBox::Icon::Error : MessageBox::Icon::Information);
}

void TNormalSet::btnCancelClick()
{
    close();
}
