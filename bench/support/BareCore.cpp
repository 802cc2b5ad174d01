// SPDX-License-Identifier: Apache-2.0
// The yardstick of the CLI's start-up in bench/run: a program linked to Qt
// Core only that creates its QCoreApplication and exits.

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
