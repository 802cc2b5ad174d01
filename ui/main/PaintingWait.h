// SPDX-License-Identifier: Apache-2.0
#pragma once

// Waits of the user-interface thread that keep the windows painting.
//
// A printer exchange through the driver data channel blocks its thread
// until the printer answers, and the maintenance actions sleep for seconds
// between their steps. On the user-interface thread either would freeze
// every window. RunWhilePainting moves the blocking work to a worker thread;
// the painting sleep makes the program's sleeps on the user-interface
// thread process window messages. Meanwhile every window takes no input:
// clicks are dropped (not queued), and a close or Escape asked for is held
// and carried out when the exchange guard of its window ends
// (ExchangeGuard.h).

#include <functional>

class QWidget;

// Runs `work` on a worker thread and returns when it has ended; this thread
// keeps processing window messages meanwhile, `owner`'s window (if any)
// held still. `work` must not touch widgets or show message boxes. Without
// an application, or called off the user-interface thread, `work` runs
// directly.
void RunWhilePainting(QWidget *owner, const std::function<void()> &work);

// Makes Clock::Sleep on the user-interface thread run an event loop for
// its time (longer than a few milliseconds), every window held still
// meanwhile; other threads sleep as before. A clock a test installs takes
// precedence. Safe to call more than once.
void InstallPaintingSleep();
