// SPDX-License-Identifier: Apache-2.0
#pragma once

// Ends the process at once with `status`, after flushing the C streams,
// without running the destructors of the application object, of static
// objects and of the loaded libraries. For a run whose work is saved and
// that shows nothing: a GUI application's teardown alone reads the whole
// font configuration only to free it again, some 10 ms.
[[noreturn]] void ExitWithoutTeardown(int status);
