// SPDX-License-Identifier: Apache-2.0
#pragma once

// The item dialog's side of the maintenance actions: questions and messages
// as message boxes (caption HintTitle), the head-serial entry, and the
// waiting window, which shows the seconds elapsed and keeps the program
// alive by processing pending window messages once per pass.

#include "functions/MaintenanceActions.h"

#include <memory>

class QWidget;
class TfrmWaiting;

class TWindowMaintenanceUser : public IMaintenanceUser, public IWaitProgress
{
public:
    explicit TWindowMaintenanceUser(QWidget *owner);
    ~TWindowMaintenanceUser() override;

    bool Confirm(const QString &text) override;
    void Tell(const QString &text, TNotice kind) override;
    void AskHeadSerial() override;
    IWaitProgress &Progress() override { return *this; }

    void Begin() override;
    void Pass(int secondsElapsed, bool bStatusRead, unsigned char byStatus) override;
    void End() override;

private:
    QWidget *m_pOwner;
    std::unique_ptr<TfrmWaiting> m_Waiting;
};

// Nobody to ask while the program is being ended: questions are answered
// Cancel, messages go to the trace, nothing is shown.
class TQuietMaintenanceUser : public IMaintenanceUser, public IWaitProgress
{
public:
    bool Confirm(const QString &) override { return false; }
    void Tell(const QString &text, TNotice kind) override;
    void AskHeadSerial() override {}
    IWaitProgress &Progress() override { return *this; }

    void Begin() override {}
    void Pass(int, bool, unsigned char) override {}
    void End() override {}
};
