// SPDX-License-Identifier: Apache-2.0
// printer-settings-cli: the program's functions without a window, one
// command per run ("printer-settings-cli [--help|--version] COMMAND
// [ARGUMENTS]").

#include "tools/cli/CliCommand.h"
#include "tools/cli/CliOutput.h"
#include "base/GlobalString.h"
#include "driver/StandInDriver.h"
#include "platform/PrinterLock.h"
#include "platform/ProcessExit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Takes the dashed words before the command as program options, looks the command up in the
// CliCommands registry and runs it with the words that follow. ParseProgramOptions either answers
// the run itself or gives main the command's position. main then lets a failed write of standard
// output raise the exit status. The help list and the manual-page text are both built from the
// registry, so a registered command appears in both.
const int kCallWidth = 28;

void PrintHelp(QTextStream &out)
{
    out << "Usage: printer-settings-cli [--help | --version] COMMAND [ARGUMENTS]\n"
           "       printer-settings-cli COMMAND --help\n\nCommands:\n";
    for (const TCliCommand &command : CliCommands::All()) {
        // A command without arguments would leave a trailing space, which trimmed() takes off
        // before the width is measured.
        const QString call = (command.Name + u' ' + command.Arguments).trimmed();
        // "status PRINTER [--json]" has 23 characters and is padded to 28, with the summary beside
        // it. "values PRINTER [--page N] [--json]" has 34, so its summary goes on the next line,
        // indented by 31 (2 + 28 + 1) to stay in the same column.
        if (call.size() <= kCallWidth)
            out << "  " << call.leftJustified(kCallWidth) << ' ' << command.Summary << '\n';
        else
            out << "  " << call << '\n' << QString(kCallWidth + 3, u' ') << command.Summary << '\n';
    }
    out << "\nOptions:\n  --help                       show this list\n"
           "  --version                    show the program's version\n"
           "\nOptions take \"--name value\" or \"--name=value\"; after \"--\" every word is an argument.\n"
           "Exit status: 0 done, 1 failed (nothing written), 2 wrong command line,\n"
           "3 incomplete (partly written, or items not read), 130/143 stopped by SIGINT/SIGTERM.\n";
}

// The command list as man-page text, for the build of the manual page,
// so that the page always names every command.
void PrintManCommands(QTextStream &out)
{
    const auto roff = [](QString text) {
        // Backslashes must be replaced first: in the other order the backslash of a new "\-" would
        // itself be escaped, giving "\e-".
        return text.replace(QLatin1Char('\\'), QLatin1String("\\e")).replace(QLatin1Char('-'), QLatin1String("\\-"));
    };
    for (const TCliCommand &command : CliCommands::All()) {
        out << ".TP\n.B " << roff(command.Name);
        if (!command.Arguments.isEmpty())
            out << " \\fI" << roff(command.Arguments) << "\\fR";
        out << '\n' << roff(command.Summary) << ".\n";
    }
}

// The program's own options before the command word; -1 when the run ends
// here (help, version or a wrong option), else the position of the command.
int ParseProgramOptions(const QStringList &arguments, QTextStream &out, QTextStream &err, int &status)
{
    // Word 0 is the program's name. The scan ends at the first word without a dash, so in
    // "--version status --json" the command is word 2 and --json is left for the command to parse.
    qsizetype command = 1;
    while (command < arguments.size() && arguments.at(command).startsWith(QLatin1Char('-'))
           && arguments.at(command) != QLatin1String("--"))
        ++command;
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    const QCommandLineOption manCommands(QStringLiteral("man-commands"), QString());
    parser.addOptions({help, version, manCommands});
    status = cliOk;
    // parse() reports a wrong option by returning false, where process() would end the program
    // itself.
    if (!parser.parse(arguments.mid(0, command))) {
        err << "printer-settings-cli: " << parser.errorText() << " (see --help)\n";
        status = cliUsage;
        return -1;
    }
    // Stepping over "--" makes the next word the command, even when it starts with a dash.
    if (command < arguments.size() && arguments.at(command) == QLatin1String("--"))
        ++command;
    if (parser.isSet(version)) {
        out << "printer-settings-cli " << QCoreApplication::applicationVersion() << '\n';
        return -1;
    }
    if (parser.isSet(manCommands)) {
        PrintManCommands(out);
        return -1;
    }
    if (parser.isSet(help) || (command < arguments.size() && arguments.at(command) == QLatin1String("help"))) {
        PrintHelp(out);
        return -1;
    }
    // Without a command the same list goes to standard error and counts as a wrong command line,
    // while a requested help ends with cliOk.
    if (command >= arguments.size()) {
        PrintHelp(err);
        status = cliUsage;
        return -1;
    }
    return int(command);
}

} // namespace

int main(int argc, char **argv)
{
    TCliStandardOutput standardOutput;
    InitializeGlobalStrings();
    StandInDriver::Install();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("printer-settings-cli"));
    SetPrinterLockOrigin(TLockOrigin::CommandLine);
    QCoreApplication::setApplicationVersion(QStringLiteral(PS_VERSION));

    QTextStream &out = standardOutput.Stream();
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    int status = cliOk;
    // Stands for runs that reach no command, such as help; a command that was run puts its own
    // TroubleExit here.
    int trouble = cliFailed;
    const int position = ParseProgramOptions(arguments, out, err, status);
    if (position >= 0) {
        const QString name = arguments.at(position);
        const TCliCommand *command = CliCommands::Find(name);
        if (!command) {
            err << "printer-settings-cli: unknown command \"" << name << "\" (see --help)\n";
            status = cliUsage;
        } else {
            status = command->Run(arguments.mid(position + 1), out, err);
            trouble = command->TroubleExit;
        }
    }
    // Output that did not reach its place is a failure, whatever the command
    // did.
    QString error;
    // The status is only ever raised: with trouble at 1, a 0 becomes 1, but a 2 for a wrong
    // command line stays 2.
    if (!standardOutput.Finish(error)) {
        err << "printer-settings-cli: cannot write standard output: " << error << '\n';
        if (status < trouble)
            status = trouble;
    }
    // Flushed by hand, because the exit below does not wait for the stream's destructor to do it.
    err.flush();
    // The command's output is all written: the process ends without tearing
    // down what it loaded.
    ExitWithoutTeardown(status);
}
