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

class TFilterCommands
{
public:
    TFilterCommands(const QString &queue, const QString &deviceUri);

    // Scheme of the queue (its make and model, else the printer's own
    // model) and the model check. False with the reason.
    bool Prepare(QString &error);
    // One command line. False with the reason; nothing more is sent then.
    bool Run(const QString &command, QString &error);

private:
    bool Maintenance(const QString &icon, const QString &what, QString &error);
    bool ReportLevels(QString &error);
    bool PrinterReachable(QString &error);
    bool FindMaintenanceItem(const QString &nameOrIcon, TSettingItem &item) const;
    QString ModelName() const;

    QString m_Queue;
    QString m_DeviceUri;
};

// One line for CUPS on standard error ("ERROR: ...", "STATE: +...").
void ReportLine(const QString &line);
