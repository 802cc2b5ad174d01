// SPDX-License-Identifier: Apache-2.0
#include "ui/main/HeadSNForm.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "functions/HeadSerial.h"
#include "platform/MessageBox.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ScreenFit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

THeadSNForm::THeadSNForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HeadSNForm"));
    CreateControls();
    FormCreate();
}

void THeadSNForm::CreateControls()
{
    setFont(DesktopLook::UiFont(8));
    setFixedSize(279, 84);
    ScreenFit::Attach(this);

    edtSN = new QLineEdit(this);
    edtSN->setObjectName(QStringLiteral("edtSN"));
    edtSN->setGeometry(19, 14, 241, 21);

    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(102, 48, 75, 25);
    btnOK->setEnabled(false);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &THeadSNForm::btnOKClick);

    // Runs from creation with the toolkit's default interval of one second.
    tmrEnBtn = new QTimer(this);
    tmrEnBtn->setObjectName(QStringLiteral("tmrEnBtn"));
    tmrEnBtn->setInterval(1000);
    connect(tmrEnBtn, &QTimer::timeout, this, &THeadSNForm::tmrEnBtnTimer);
    tmrEnBtn->start();
    DesktopLook::PrepareWindow(this);
}

void THeadSNForm::FormCreate()
{
    setWindowTitle(g_GlobalString.InputHeadSN);
    // The prompt stays in the entry until the user types, and is what a
    // screen reader reads for it.
    edtSN->setPlaceholderText(g_GlobalString.InputHeadSN);
    edtSN->setAccessibleName(g_GlobalString.InputHeadSN);
    btnOK->setText(g_GlobalString.ParametersBtnOK);
}

void THeadSNForm::FormShow()
{
    g_strHeadSN.clear();
}

void THeadSNForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The entry is emptied before the box: tmrEnBtn keeps running while the
// box is open and would otherwise raise a second box for the same text.
void THeadSNForm::RejectSerial()
{
    btnOK->setEnabled(false);
    edtSN->clear();
    MessageBox::Show(g_GlobalString.HintTitle, HeadSerial::RejectionText(), MessageBox::Icon::Error,
                     MessageBox::Ok, this);
}

void THeadSNForm::tmrEnBtnTimer()
{
    const int length = int(edtSN->text().length());
    if (length > kEnableAbove)
        btnOK->setEnabled(true);
    if (length > kMaxLength)
        RejectSerial();
}

void THeadSNForm::btnOKClick()
{
    const QString serial = edtSN->text();
    if (!HeadSerial::IsValidEntry(serial)) {
        RejectSerial();
        return;
    }
    g_strHeadSN = serial;
    accept();
}
