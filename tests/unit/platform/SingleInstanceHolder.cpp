// SPDX-License-Identifier: Apache-2.0
// Helper process of the single-instance tests: takes the main-view lock in
// the folder given as argument, says "held" (or "busy"), and keeps the lock
// until its standard input closes.
#include "platform/SingleInstance.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    TSingleInstance lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.Acquire()) {
        std::puts("busy");
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
