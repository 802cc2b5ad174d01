// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/CliCommand.h"

#include <algorithm>

namespace CliOutcome {

namespace {
bool g_PrinterWritten = false;
}

void MarkPrinterWritten()
{
    g_PrinterWritten = true;
}

bool PrinterWritten()
{
    return g_PrinterWritten;
}

} // namespace CliOutcome

namespace CliCommands {

namespace {

// Filled from static initializers of the command files, hence a function
// local static rather than a global.
std::vector<TCliCommand> &Registry()
{
    static std::vector<TCliCommand> commands;
    return commands;
}

} // namespace

bool Register(TCliCommand command)
{
    if (Find(command.Name))
        return false;
    Registry().push_back(std::move(command));
    return true;
}

std::vector<TCliCommand> All()
{
    std::vector<TCliCommand> commands = Registry();
    std::sort(commands.begin(), commands.end(),
              [](const TCliCommand &a, const TCliCommand &b) { return a.Name < b.Name; });
    return commands;
}

const TCliCommand *Find(const QString &name)
{
    for (const TCliCommand &command : Registry()) {
        if (command.Name == name)
            return &command;
    }
    return nullptr;
}

} // namespace CliCommands
