#pragma once

// The commands of printer-settings-cli. Each command lives in its own file
// under commands/ and registers itself:
//
//   namespace {
//   int RunFoo(const QStringList &arguments, QTextStream &out, QTextStream &err) { ... }
//   [[maybe_unused]] const bool g_registered =
//       CliCommands::Register({"foo", "ARG", "What foo does", RunFoo});
//   }

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

// Exit codes shared by all commands.
enum TCliExit : int { cliOk = 0, cliFailed = 1, cliUsage = 2 };

struct TCliCommand
{
    QString Name;        // first word on the command line
    QString Arguments;   // shown after the name in the help, e.g. "KEY"
    QString Summary;     // one line for --help
    // Arguments after the command name; returns the exit code.
    std::function<int(const QStringList &arguments, QTextStream &out, QTextStream &err)> Run;
};

namespace CliCommands {

// Adds a command (a second command of the same name is refused).
bool Register(TCliCommand command);
// All commands, sorted by name.
std::vector<TCliCommand> All();
const TCliCommand *Find(const QString &name);

} // namespace CliCommands
