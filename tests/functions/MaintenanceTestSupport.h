// SPDX-License-Identifier: Apache-2.0
#pragma once

// Test doubles of the maintenance tests: a user who answers questions and
// records every message and wait pass, and a printer status that follows
// the (fake) clock.

#include "base/AppState.h"
#include "functions/MaintenanceActions.h"
#include "platform/Clock.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TRecordingUser : public IMaintenanceUser, public IWaitProgress
{
public:
    bool Confirm(const QString &text) override
    {
        Questions.append(text);
        return Answer;
    }
    void Tell(const QString &text, TNotice kind) override
    {
        Messages.append(text);
        Kinds.append(kind);
    }
    void AskHeadSerial() override
    {
        ++SerialAsked;
        g_strHeadSN = SerialToEnter;
    }
    IWaitProgress &Progress() override { return *this; }

    void Begin() override { ++WaitsBegun; }
    void Pass(int seconds, bool, unsigned char) override { Seconds.append(seconds); }
    void End() override { ++WaitsEnded; }
    bool StopRequested() override { return Stop; }

    bool Answer = true;
    bool Stop = false;   // the user stops every wait at its first pass
    QString SerialToEnter;
    QStringList Questions;
    QStringList Messages;
    QList<TNotice> Kinds;
    int SerialAsked = 0;
    int WaitsBegun = 0;
    int WaitsEnded = 0;
    QList<int> Seconds;
};

// Status `running` until `seconds` of clock time have passed since it was
// made, then `after`; reads fail when `readable` is false.
class TTimedStatus : public IPortStatusReader
{
public:
    TTimedStatus(unsigned char running, int seconds, unsigned char after)
        : m_Start(Clock::TickCount()), m_Running(running), m_Seconds(seconds), m_After(after)
    {
    }
    bool ReadStatus(const QString &, unsigned char &status) override
    {
        ++Reads;
        if (!Readable)
            return false;
        const bool running = Clock::TickCount() - m_Start < uint64_t(m_Seconds) * 1000;
        status = running ? m_Running : m_After;
        return true;
    }

    bool Readable = true;
    int Reads = 0;

private:
    uint64_t m_Start;
    unsigned char m_Running;
    int m_Seconds;
    unsigned char m_After;
};
