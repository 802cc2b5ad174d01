// SPDX-License-Identifier: Apache-2.0
#include "functions/NozzleCheck.h"

#include "functions/MaintenanceCommands.h"
#include "platform/Trace.h"
#include "platform/WholeFile.h"

#include <QFile>

#include <array>

namespace NozzleCheck {

namespace {

// Holds the nozzle-check recipes and moves their print jobs from program resources to disk and
// back. WriteJobFiles must have filled the folder before ReadJob can load a file named by
// StepsFor; the printing itself is left to the caller. Columns left out of a row keep the TSteps
// defaults, meaning no sleep, no command and no form feed.
const std::array<TSteps, 6> kSteps{{
    {"Ink_HolecheckK1A1", "HoleCheckK1A1_2.prn", 8000, &MaintenanceCommand::NozzleCheckPattern,
     5000, true},
    {"Ink_HolecheckK2C1", "HoleCheckK2C1.prn", 7000, &MaintenanceCommand::NozzleCheckPattern,
     7000, true},
    {"Ink_HolecheckK6H1", "HoleCheckK6H1.prn"},
    {"Ink_HolecheckK5G1", "HoleCheckK5G1.prn"},
    {"Ink_HolecheckK4F1", nullptr, 0, &MaintenanceCommand::NozzleCheckPattern},
    {"Ink_HolecheckK1B2", nullptr, 0, &MaintenanceCommand::NozzleCheckPlain},
}};

} // namespace

const std::vector<TJob> &Jobs()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<TJob> jobs{
        {"HOLECHECKK1A1_2", "HoleCheckK1A1_2.prn"},
        {"HOLECHECKK2C1", "HoleCheckK2C1.prn"},
        {"HOLECHECKK5G1", "HoleCheckK5G1.prn"},
        {"HOLECHECKK6H1", "HoleCheckK6H1.prn"},
    };
    return jobs;
}

TSteps StepsFor(const QString &itemName)
{
    for (const TSteps &steps : kSteps) {
        if (itemName == QLatin1String(steps.ItemName))
            return steps;
    }
    // The job name is set to an empty string because the default null would mean that the item has
    // no job at all. ReadJob yields no bytes for either, so a caller that cares must test the
    // pointer.
    TSteps other;
    other.ItemName = "";
    other.JobFile = "";
    return other;
}

bool WriteJobFiles(const QString &folder)
{
    bool all = true;
    for (const TJob &job : Jobs()) {
        QFile resource(QStringLiteral(":/nozzle-check/") + QLatin1String(job.Resource));
        // The write is skipped when the resource does not open, so an existing file is not
        // replaced by an empty one.
        const bool written = resource.open(QIODevice::ReadOnly)
                             && WholeFile::Write(folder + QLatin1String(job.FileName), resource.readAll());
        if (!written) {
            PS_TRACE("nozzle-check job %s not written to %s", job.FileName,
                     qUtf8Printable(folder));
            // The loop carries on after a failure, so one bad job does not keep the others from
            // being written.
            all = false;
        }
    }
    return all;
}

bool ReadJob(const QString &folder, const char *fileName, QByteArray &bytes)
{
    // Cleared first, so a failed open does not leave the bytes of an earlier job with the caller.
    bytes.clear();
    if (!fileName || !*fileName)
        return true;
    QFile file(folder + QLatin1String(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

} // namespace NozzleCheck
