// printer-settings-cli: the program's functions without a window, one
// command per run ("printer-settings-cli COMMAND [ARGUMENTS]").

#include "tools/cli/CliCommand.h"
#include "base/GlobalString.h"
#include "driver/StandInDriver.h"
#include "platform/ProcessExit.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

const int kCallWidth = 28;

void PrintHelp(QTextStream &out)
{
    out << "Usage: printer-settings-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const TCliCommand &command : CliCommands::All()) {
        const QString call = (command.Name + u' ' + command.Arguments).trimmed();
        if (call.size() <= kCallWidth)
            out << "  " << call.leftJustified(kCallWidth) << ' ' << command.Summary << '\n';
        else
            out << "  " << call << '\n' << QString(kCallWidth + 3, u' ') << command.Summary << '\n';
    }
    out << "\nOptions:\n  --help                       show this list\n";
}

// The command list as man-page text, for the build of the manual page,
// so that the page always names every command.
void PrintManCommands(QTextStream &out)
{
    const auto roff = [](QString text) {
        return text.replace(QLatin1Char('\\'), QLatin1String("\\e")).replace(QLatin1Char('-'), QLatin1String("\\-"));
    };
    for (const TCliCommand &command : CliCommands::All()) {
        out << ".TP\n.B " << roff(command.Name);
        if (!command.Arguments.isEmpty())
            out << " \\fI" << roff(command.Arguments) << "\\fR";
        out << '\n' << roff(command.Summary) << ".\n";
    }
}

} // namespace

int main(int argc, char **argv)
{
    InitializeGlobalStrings();
    StandInDriver::Install();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("printer-settings-cli"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        PrintHelp(err);
        return cliUsage;
    }
    const QString name = arguments.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")
        || name == QLatin1String("help")) {
        PrintHelp(out);
        return cliOk;
    }
    if (name == QLatin1String("--man-commands")) {
        PrintManCommands(out);
        return cliOk;
    }
    const TCliCommand *command = CliCommands::Find(name);
    if (!command) {
        err << "printer-settings-cli: unknown command \"" << name << "\" (see --help)\n";
        return cliUsage;
    }
    const int status = command->Run(arguments, out, err);
    // The command's output is all written: the process ends without tearing
    // down what it loaded.
    out.flush();
    err.flush();
    ExitWithoutTeardown(status);
}
