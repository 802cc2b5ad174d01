// SPDX-License-Identifier: Apache-2.0
#include "base/AppState.h"

// Defines the process-wide state with its start values, 100 for both run mode and page, which
// ResetAppState can restore.
QString g_strPrinterName;
uint8_t g_byRunMode = 100;
uint8_t g_byPage = 100;
int32_t g_iItemIndex = 0;
QString g_strPrinterFileBase;
QString g_strPrinterIni;
QString g_strSchemeFile;
QString g_strMenuFile;
bool g_bMenuDownloaded = false;
int32_t g_iReadCount = 0;
bool g_bLastReadOK = false;
QString g_strCurrentPort;
QString g_strHeadSN;

// Repeats the initializers above by hand: a global added there but not here would keep its old
// value across a reset.
void ResetAppState()
{
    g_strPrinterName.clear();
    g_byRunMode = 100;
    g_byPage = 100;
    g_iItemIndex = 0;
    g_strPrinterFileBase.clear();
    g_strPrinterIni.clear();
    g_strSchemeFile.clear();
    g_strMenuFile.clear();
    g_bMenuDownloaded = false;
    g_iReadCount = 0;
    g_bLastReadOK = false;
    g_strCurrentPort.clear();
    g_strHeadSN.clear();
}
