// SPDX-License-Identifier: Apache-2.0
#pragma once

// The nozzle-check print of the ink-jet models: the raw print jobs the
// program carries (written to files of the work folder when the item dialog
// is created) and what each nozzle-check item does, by its item name.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace NozzleCheck {

// One print job the program carries.
struct TJob
{
    const char *Resource;   // data resource ":/nozzle-check/<Resource>"
    const char *FileName;   // file written to the work folder
};
const std::vector<TJob> &Jobs();

// The steps of one nozzle-check item.
struct TSteps
{
    const char *ItemName;
    const char *JobFile = nullptr;      // nullptr: no job; "": an empty job
    uint32_t nSleepAfterJobMs = 0;
    QByteArray (*Command)() = nullptr;  // framed command after the job
    uint32_t nSleepAfterCommandMs = 0;
    bool bFormFeed = false;             // a lone form feed ends the check
};

// The steps of the item with that name; any other name prints an empty job.
TSteps StepsFor(const QString &itemName);

// Writes every job from its resource into `folder` (ending with "/"),
// overwriting older copies, each file whole. False when one failed.
bool WriteJobFiles(const QString &folder);

// The bytes of a job: the file in `folder` (empty name: no bytes). False
// when the file cannot be read.
bool ReadJob(const QString &folder, const char *fileName, QByteArray &bytes);

} // namespace NozzleCheck
