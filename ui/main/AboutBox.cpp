// SPDX-License-Identifier: Apache-2.0
#include "ui/main/AboutBox.h"

#include "base/GlobalString.h"
#include "platform/widgets/WidgetsAvailable.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/AccessTexts.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ScreenFit.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#ifndef PRINTER_SETTINGS_VERSION
// Builds the about window and hands out one shared instance of it. The constructor uses fixed
// texts and the version alone, so the window can be made before the language table or the scheme
// is filled. ShowTexts then reads both each time the program shows the window. Callers reach the
// instance through AboutWindow, which yields null where widgets cannot be used.
#define PRINTER_SETTINGS_VERSION "0"
#endif

QString ProgramVersion()
{
    // A version set on the application wins; the macro is the fallback for an empty one.
    const QString set = QCoreApplication::applicationVersion();
    return set.isEmpty() ? QStringLiteral(PRINTER_SETTINGS_VERSION) : set;
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFont(DesktopLook::UiFont(8));

    lblProductName = new QLabel(QStringLiteral("Printer Settings"), this);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    lblProductName->setFont(DesktopLook::UiFont(12, true));
    lblVersion = new QLabel(ProgramVersion(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblLicence = new QLabel(this);
    lblLicence->setObjectName(QStringLiteral("lblLicence"));
    lblScheme = new QLabel(this);
    lblScheme->setObjectName(QStringLiteral("lblScheme"));
    // Lets the user copy these lines, by mouse or keyboard, for example into a message.
    for (QLabel *label : {lblVersion, lblLicence, lblScheme})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(6);
    layout->addWidget(lblProductName);
    layout->addWidget(lblVersion);
    layout->addWidget(lblLicence);
    layout->addWidget(lblScheme);
    layout->addSpacing(6);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    // Keeps the dialog at its layout's size hint, so it grows or shrinks when ShowTexts changes
    // the labels and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DesktopLook::PrepareWindow(this);
    ScreenFit::Attach(this);
}

void TAboutBox::ShowTexts()
{
    setWindowTitle(AccessTexts::About());
    lblVersion->setText(AccessTexts::ProgramVersion().arg(ProgramVersion()));
    lblLicence->setText(AccessTexts::Licence());
    QString scheme = QStringLiteral("-");
    // Driver version "3.1" with menu version 2 gives "3.1 / 2"; an empty driver version gives "- /
    // 2"; a menu version of 0 is left out. With no scheme loaded the line shows "-".
    if (g_SchemeOptions) {
        const TTagSections &settings = g_SchemeOptions->GlobalInfos();
        scheme = settings.DriverVersion.isEmpty() ? QStringLiteral("-") : settings.DriverVersion;
        if (settings.MenuVersion != 0)
            scheme += QStringLiteral(" / %1").arg(settings.MenuVersion);
    }
    lblScheme->setText(AccessTexts::SchemeVersion().arg(scheme));
    // An empty table entry would blank the button, so it then keeps "OK".
    if (!g_GlobalString.ParametersBtnOK.isEmpty())
        btnOK->setText(g_GlobalString.ParametersBtnOK);
}

void TAboutBox::showEvent(QShowEvent *event)
{
    // Filled before the base class handles the event; shows caused by the window system need no
    // new texts.
    if (!event->spontaneous())
        ShowTexts();
    QDialog::showEvent(event);
}

TAboutBox *AboutWindow()
{
    // QPointer turns null when the window is deleted, which is how the next call knows to make
    // another.
    static QPointer<TAboutBox> s_AboutBox;
    if (!WidgetsAvailable())
        return nullptr;   // a silent run without a display: boxes go to standard error
    if (!s_AboutBox)
        s_AboutBox = new TAboutBox;
    return s_AboutBox;
}
