// SPDX-License-Identifier: Apache-2.0
#include "app/startup/RunModes.h"

#include "base/AppState.h"

// Chooses by g_byPage, which start-up takes from MODE; a value without its own case, such as 0, 99
// or 100, opens the main view.
void CreateRunModeWindows(TStartup &startup)
{
    switch (g_byPage) {
    case RunMode::SingleItem:
        RunSingleItemMode(startup);
        break;
    case RunMode::ExportValues:
        RunExportMode(startup);
        break;
    case RunMode::RefreshMenu:
        RunMenuRefreshMode(startup);
        break;
    default:
        RunMainViewMode(startup);
        break;
    }
}
