// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

class TStartup;

// Run modes given as the second argument.
namespace RunMode {
constexpr uint8_t SingleItem = 1;
constexpr uint8_t StandAlone = 100;
constexpr uint8_t ExportValues = 101;
constexpr uint8_t RefreshMenu = 102;
} // namespace RunMode

// Step 14: the windows of the run mode, or its silent job.
void CreateRunModeWindows(TStartup &startup);

// The modes, one file each (WindowModes.cpp, SilentModes.cpp).
void RunSingleItemMode(TStartup &startup);
void RunMainViewMode(TStartup &startup);
void RunExportMode(TStartup &startup);
void RunMenuRefreshMode(TStartup &startup);

// True for the modes that never show a window.
inline bool IsSilentRunMode(uint8_t mode)
{
    return mode == RunMode::ExportValues || mode == RunMode::RefreshMenu;
}
