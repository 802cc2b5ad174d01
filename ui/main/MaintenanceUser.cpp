// SPDX-License-Identifier: Apache-2.0
#include "ui/main/MaintenanceUser.h"

#include "base/GlobalString.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"
#include "ui/main/HeadSNForm.h"
#include "ui/main/Waiting.h"

#include <QCoreApplication>

// Carries questions, messages and wait progress from the maintenance actions to the screen, with
// m_pOwner as the owner of the boxes and windows; the quiet variant only traces its messages. The
// waiting window exists from Begin to End, and Pass updates it in between.
TWindowMaintenanceUser::TWindowMaintenanceUser(QWidget *owner) : m_pOwner(owner) {}

// Defined here because unique_ptr needs the complete TfrmWaiting to delete it, and the header only
// forward declares that class.
TWindowMaintenanceUser::~TWindowMaintenanceUser() = default;

bool TWindowMaintenanceUser::Confirm(const QString &text)
{
    return MessageBox::Show(g_GlobalString.HintTitle, text, MessageBox::Icon::Question,
                            MessageBox::Ok | MessageBox::Cancel, m_pOwner)
           == MessageBox::Ok;
}

void TWindowMaintenanceUser::Tell(const QString &text, TNotice kind)
{
    // Stays Error for any kind other than Information and Warning.
    MessageBox::Icon icon = MessageBox::Icon::Error;
    if (kind == TNotice::Information)
        icon = MessageBox::Icon::Information;
    else if (kind == TNotice::Warning)
        icon = MessageBox::Icon::Warning;
    MessageBox::Show(g_GlobalString.HintTitle, text, icon, MessageBox::Ok, m_pOwner);
}

void TWindowMaintenanceUser::AskHeadSerial()
{
    THeadSNForm form(m_pOwner);
    form.exec();
}

void TWindowMaintenanceUser::Begin()
{
    m_Waiting = std::make_unique<TfrmWaiting>(m_pOwner);
    m_Waiting->ShowAction(TfrmWaiting::TAction::Working);
    m_Waiting->show();
    m_Waiting->ShowSecondsElapsed(0);
    // Gives the new window a chance to paint before the caller goes on with its wait.
    QCoreApplication::processEvents();
}

void TWindowMaintenanceUser::Pass(int secondsElapsed, bool, unsigned char)
{
    if (m_Waiting)
        m_Waiting->ShowSecondsElapsed(secondsElapsed);
    QCoreApplication::processEvents();
}

void TWindowMaintenanceUser::End()
{
    if (m_Waiting)
        m_Waiting->hide();
    // Destroys the window, so a later Pass finds null and only processes events.
    m_Waiting.reset();
}

void TQuietMaintenanceUser::Tell(const QString &text, TNotice kind)
{
    PS_TRACE("maintenance message (%d) not shown: %s", int(kind), qUtf8Printable(text));
}
