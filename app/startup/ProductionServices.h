// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "app/startup/Startup.h"

// The real operations behind start-up's services.
TStartup::TServices ProductionStartupServices();

// The windows start-up creates before its missing-menu error box: the main
// view and the lock dialog, not shown (WindowModes.cpp).
void CreateWindowsBeforeMenuError();
