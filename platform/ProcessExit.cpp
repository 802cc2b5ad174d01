#include "platform/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

void ExitWithoutTeardown(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}
