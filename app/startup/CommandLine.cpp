// SPDX-License-Identifier: Apache-2.0
#include "app/startup/CommandLine.h"

#include "app/startup/RunModes.h"
#include "app/startup/Startup.h"
#include "platform/QtCompat.h"

#include "ps_version.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

// Turns the argument list into a TCommandLine. ParseCommandLine checks in a fixed order: help,
// parse errors, version, and last the named forms of mode and item, which it folds into positions
// 1 and 2 so that start-up has only positional arguments to read. Nothing is printed and the
// process is not ended here: the result goes back in Action and Text. RequestedRunMode reads the
// mode from the folded list.
const char kDescription[] =
    "Reads and changes the settings of Quillory invoice printers.\n"
    "\n"
    "  printer-settings                  choose the printer from a list\n"
    "  printer-settings QUEUE            main view, stand-alone\n"
    "  printer-settings QUEUE 0          main view with the driver's scheme\n"
    "                                    (99: maintenance page)\n"
    "  printer-settings QUEUE 1 INDEX    the setting dialog of one base item\n"
    "  printer-settings QUEUE 101        export the base values, no window;\n"
    "                                    prints the file written\n"
    "  printer-settings QUEUE 102        download the printer's menu again\n"
    "\n"
    "Exit status: 0 when the program ran; modes 101 and 102 give 1 when they\n"
    "did not write their file; 2 for a wrong command line.";

// Qt names the program by the path it was started with (or a placeholder
// before the application object exists): the usage line says its name.
QString Usage(const QCommandLineParser &parser)
{
    QString text = QtCompat::HelpText(parser);
    // Without the multiline option ^ matches only at the very start of the text, so the
    // description and the option list stay as they are.
    text.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")), QStringLiteral("Usage: printer-settings"));
    return text;
}

} // namespace

QString ProgramVersionLine()
{
    // The literals are joined at compile time, so PS_VERSION has to be a string literal itself.
    return QStringLiteral("printer-settings " PS_VERSION);
}

TCommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-name" is one option, as Qt's own -platform: a queue such as "-dash"
    // is never read as -d -a -s -h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(
        QStringList{QStringLiteral("v"), QStringLiteral("version")},
        QStringLiteral("Show the program version (and the scheme version of QUEUE) and exit."));
    const QCommandLineOption mode(QStringLiteral("mode"),
                                  QStringLiteral("Run mode, as the second argument."),
                                  QStringLiteral("MODE"));
    const QCommandLineOption item(QStringLiteral("item"),
                                  QStringLiteral("Item index, as the third argument."),
                                  QStringLiteral("INDEX"));
    parser.addOptions({help, version, mode, item});
    // Each syntax string opens one bracket and the last closes all three, so that the usage line
    // reads [QUEUE [MODE [INDEX]]].
    parser.addPositionalArgument(QStringLiteral("QUEUE"), QStringLiteral("The CUPS queue of the printer."),
                                 QStringLiteral("[QUEUE"));
    parser.addPositionalArgument(QStringLiteral("MODE"), QStringLiteral("Run mode (1, 100, 101, 102, 0, 99, ...)."),
                                 QStringLiteral("[MODE"));
    parser.addPositionalArgument(QStringLiteral("INDEX"), QStringLiteral("Item index of mode 1."),
                                 QStringLiteral("[INDEX]]]"));

    TCommandLine result;
    // parse() only reports a mistake, where process() would print and exit by itself. It takes the
    // first element for the program name, hence the fixed name in front.
    const bool parsed = parser.parse(QStringList{QStringLiteral("printer-settings")} + arguments);
    // Taken before the checks because the Version action needs the queue too.
    result.Arguments = parser.positionalArguments();
    // --help and --version answer even beside a mistake elsewhere.
    if (parser.isSet(help)) {
        result.Action = TCommandLine::TAction::Help;
        result.Text = Usage(parser);
        return result;
    }
    if (!parsed) {
        result.Action = TCommandLine::TAction::Error;
        result.Text = QStringLiteral("printer-settings: %1\nTry 'printer-settings --help'.\n")
                          .arg(parser.errorText());
        return result;
    }
    if (parser.isSet(version)) {
        result.Action = TCommandLine::TAction::Version;
        return result;
    }
    // --mode and --item stand for the second and third argument; given
    // twice (by name and by position), the command line is ambiguous.
    const auto place = [&result](int position, const QString &value, const char *name) {
        // "Q 1 --mode=5" has two arguments already, and 2 > 1 means that the mode's position is
        // taken.
        if (result.Arguments.size() > position) {
            result.Action = TCommandLine::TAction::Error;
            result.Text = QStringLiteral("printer-settings: --%1 given as well as its argument\n"
                                         "Try 'printer-settings --help'.\n")
                              .arg(QLatin1String(name));
            return false;
        }
        // Fills a skipped mode so that the value lands in its own position: "Q --item=4" becomes
        // Q, 100, 4.
        while (result.Arguments.size() < position)
            result.Arguments << (result.Arguments.size() == 1 ? QString::number(RunMode::StandAlone)
                                                              : QStringLiteral("0"));
        result.Arguments << value;
        return true;
    };
    // Has to come before place(), whose filling loop would otherwise put "0" where the queue name
    // belongs.
    if ((parser.isSet(mode) || parser.isSet(item)) && result.Arguments.isEmpty()) {
        result.Action = TCommandLine::TAction::Error;
        result.Text = QStringLiteral("printer-settings: --mode and --item need a QUEUE\n"
                                     "Try 'printer-settings --help'.\n");
        return result;
    }
    // The mode goes before the item: "Q --mode=1 --item=4" grows to Q, 1 and then Q, 1, 4. The
    // other way round the filler 100 would take position 1 and --mode would be refused as given
    // twice.
    if (parser.isSet(mode) && !place(1, parser.value(mode), "mode"))
        return result;
    if (parser.isSet(item) && !place(2, parser.value(item), "item"))
        return result;
    return result;
}

int RequestedRunMode(const TCommandLine &commandLine)
{
    if (commandLine.Arguments.size() < 2)
        return RunMode::StandAlone;
    // The same conversion as in TStartup::ParseArguments, so both see the same mode: 357 gives
    // 101, and a MODE that is not a number gives 0.
    return ArgumentToInt(commandLine.Arguments.at(1)) & 0xFF;
}
