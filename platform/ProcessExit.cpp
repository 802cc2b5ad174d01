// SPDX-License-Identifier: Apache-2.0
#include "platform/ProcessExit.h"

#include "platform/SanitizerBuild.h"

#include <cstdio>
#include <cstdlib>

void ExitWithoutTeardown(int status)
{
    std::fflush(nullptr);
#if PS_ADDRESS_SANITIZER
    // The leak check of a sanitizer build runs at exit: keep it.
    std::exit(status);
#else
    std::_Exit(status);
#endif
}
