// SPDX-License-Identifier: Apache-2.0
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

// Exit codes shared by all commands:
//   0  done (everything written and confirmed, everything read)
//   1  failed or refused: nothing was written
//   2  wrong command line
//   3  incomplete: part was written (or may have been) and part not, or a
//      backup lacks items the printer did not report
//   129, 130, 143  stopped by SIGHUP, SIGINT, SIGTERM after the page under
//      way, with the same report a normal end prints
enum TCliExit : int {
    cliOk = 0,
    cliFailed = 1,
    cliUsage = 2,
    cliIncomplete = 3,
    cliHungUp = 129,
    cliInterrupted = 130,
    cliTerminated = 143
};

struct TCliCommand
{
    QString Name;        // first word on the command line
    QString Arguments;   // shown after the name in the help, e.g. "KEY"
    QString Summary;     // one line for --help
    // Arguments after the command name; returns the exit code.
    std::function<int(const QStringList &arguments, QTextStream &out, QTextStream &err)> Run;
    // The exit code when the output could not be written (diff keeps 1 for
    // "different" and takes 2 for trouble, as diff(1) does).
    int TroubleExit = cliFailed;
};

// Whether this run sent anything that may have changed a printer: a
// failure after that (standard output that cannot be written) is
// "incomplete" (3), never "nothing was written" (1).
namespace CliOutcome {
void MarkPrinterWritten();
bool PrinterWritten();
} // namespace CliOutcome

namespace CliCommands {

// Adds a command (a second command of the same name is refused).
bool Register(TCliCommand command);
// All commands, sorted by name.
std::vector<TCliCommand> All();
const TCliCommand *Find(const QString &name);

} // namespace CliCommands
