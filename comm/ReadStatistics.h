// SPDX-License-Identifier: Apache-2.0
#pragma once

// The read statistics of the per-printer INI (section "ReadPrinter", keys
// "Count" and "Last"): g_iReadCount and g_bLastReadOK.
//
// The file is read once per process (again only when something else has
// changed it since our last write, for example the model name written by
// the menu download) and written once per exchange, whole and atomically
// (temporary file, then rename). The write is not synced to disk: these are
// counters, and an exchange should not wait for the disk.

namespace ReadStatistics {

// Loads g_iReadCount and g_bLastReadOK from g_strPrinterIni (start-up).
void Load();
// The same, unless this process has already read that file (every exchange).
void LoadOnce();
// Writes g_iReadCount as "Count" and lastOK as "Last" ("-1" or "0").
// Nothing happens when g_strPrinterIni is empty.
bool Save(bool lastOK);

} // namespace ReadStatistics
