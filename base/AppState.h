// SPDX-License-Identifier: Apache-2.0
#pragma once

// Process-wide state of one run: which printer, which run mode and page,
// the per-printer work files and the read statistics. Owned by start-up,
// read (and partly changed) by the windows and the communication layer.

#include <QString>

#include <cstdint>

extern QString g_strPrinterName;      // first argument
extern uint8_t g_byRunMode;           // page code given at start, fixed for the run
extern uint8_t g_byPage;              // current page code
extern int32_t g_iItemIndex;          // current item index within the page
extern QString g_strPrinterFileBase;  // work folder + printer name, no extension
extern QString g_strPrinterIni;       // g_strPrinterFileBase + ".ini"
extern QString g_strSchemeFile;       // scheme file from the printer driver
extern QString g_strMenuFile;         // file the menu items are loaded from
extern bool g_bMenuDownloaded;        // the menu was downloaded during this start
extern int32_t g_iReadCount;          // "ReadPrinter"/"Count" of the per-printer INI
extern bool g_bLastReadOK;            // "ReadPrinter"/"Last" of the per-printer INI
extern QString g_strCurrentPort;      // port through which the dialogs reach the printer
extern QString g_strHeadSN;           // serial number of a new print head

// Back to the values of a fresh process (used by start-up and by tests).
void ResetAppState();
