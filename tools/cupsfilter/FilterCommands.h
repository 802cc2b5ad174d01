// SPDX-License-Identifier: Apache-2.0
#pragma once

// The commands of a CUPS command job, run by the function layer that the
// windows and printer-settings-cli use:
//
//   Clean all          head cleaning (the item dialog's action: its checks,
//                      its wait, its cleaning record)
//   PrintSelfTestPage  the model's nozzle check
//   ReportLevels       the ink levels, as marker attributes for CUPS; a
//                      model without ink reports nothing
//
// Before anything is sent the printer's model (its device ID over the
// side-channel) is compared with the scheme's. Each command takes the
// per-printer lock. What the user should know goes to standard error as
// CUPS's INFO:, ERROR:, ATTR: and STATE: lines.

#include "base/SchemeTypes.h"

#include <QString>
#include <QStringList>

// How a command (or a whole command job) ended.
enum class TCommandOutcome {
    Done,          // the printer did it and said so
    Refused,       // the model has no such function, or the command is unknown; nothing was sent
    Unavailable,   // the printer is off line, busy, or in use by another program; nothing was sent
    Failed,        // the printer did not answer or did not finish
};

class TFilterCommands
{
public:
    TFilterCommands(const QString &queue, const QString &deviceUri);

    // Scheme of the queue (its make and model, else the printer's own
    // model) and the model check. False with the reason.
    bool Prepare(QString &error);
    // One command line; anything but Done comes with the reason.
    TCommandOutcome Run(const QString &command, QString &error);
    // The commands in order, up to the first that is not done (nothing more
    // is sent then); the outcome of the last command run.
    TCommandOutcome RunAll(const QStringList &commands, QString &error);
    // Reads the ink levels again and reports them as marker attributes, at
    // the end of a job; a model without ink reports nothing, a failure is
    // only logged (the job's own outcome stays its message). Nothing is
    // read when this job has just reported them.
    void RefreshLevels();
    // Whether the printer can be asked again after that outcome.
    static bool PrinterAnswered(TCommandOutcome outcome);

private:
    TCommandOutcome Maintenance(const QString &icon, const QString &what, QString &error);
    TCommandOutcome ReportLevels(QString &error);
    bool PrinterReachable(QString &error);
    bool FindMaintenanceItem(const QString &nameOrIcon, TSettingItem &item) const;
    QString ModelName() const;

    QString m_Queue;
    QString m_DeviceUri;
    bool m_bLevelsReported = false;
};

// One line for CUPS on standard error ("ERROR: ...", "STATE: +...").
void ReportLine(const QString &line);
