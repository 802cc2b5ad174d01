// SPDX-License-Identifier: Apache-2.0
// Compiled into every test executable that links the printer layers: the
// stand-in printer driver answers the spooler's printer-data calls, as in
// the programs. Tests may replace it with their own driver.
#include "driver/StandInDriver.h"

namespace {
const bool g_bStandInDriverInstalled = (StandInDriver::Install(), true);
} // namespace
