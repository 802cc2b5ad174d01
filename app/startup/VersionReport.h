// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>

// printer-settings --version [QUEUE]: the program's version on standard
// output and, with a queue, the version of the scheme that queue's printer
// uses (what the main view shows at its bottom). Needs no display. Returns
// the exit status: 1 when the queue's scheme cannot be found or read.
int ReportVersion(int argc, char **argv, const QString &queue);
