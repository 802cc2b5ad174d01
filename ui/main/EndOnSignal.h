// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>

// Ends the program on SIGTERM or SIGINT the way a user closing its windows
// would: every window is closed (the item dialog cancels a started head or
// ink-box change on the printer first), boxes that open meanwhile are
// closed too, and the program ends once no exchange with the printer runs
// any more. Without windows nothing is installed.
void InstallEndOnSignal();

// True once a signal asked the program to end: windows close without
// questions.
bool ProgramEnding();

// What a signal does: the windows are closed, then `quit` is called with
// the program's exit status (128 + signal) once no exchange runs; until
// then ProgramEnding() is true.
void EndProgram(int signal, std::function<void(int status)> quit);
