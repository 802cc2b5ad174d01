// SPDX-License-Identifier: Apache-2.0
#pragma once

// Every visible window of the program is held still (TExchangeGuard) while
// the user-interface thread waits for a USB worker exchange, whichever
// window or function started it. The windows' own guards remain what keeps
// a window alive over its whole handler; this one makes sure no exchange
// wait ever takes input. Safe to call more than once.
void InstallWorkerWaitGuard();
