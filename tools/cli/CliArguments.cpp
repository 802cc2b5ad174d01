// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/CliArguments.h"

#include "tools/cli/CliCommand.h"

namespace {

// Sorts a command's words into options and positional words, runs them through QCommandLineParser
// and reports Ok, Help or Usage. Parse puts the options first with the help of LooksLikeOption and
// TakesValue, hands the new list to m_Parser and keeps the positional words in m_Positional. IsSet
// and Value read the same parser, so they mean something only after Parse. The CliOption functions
// build option definitions for the constructor's list; OverridesOf and PageValue turn parsed
// options into plain values.
const QString kHelp = QStringLiteral("help");

// "-" alone and "-<digit>..." are values, not options.
bool LooksLikeOption(const QString &word)
{
    // The size test comes first so that at(1) is not reached for "" or "-". "--" passes as an
    // option here, which is why Parse compares with it separately.
    return word.size() > 1 && word.startsWith(QLatin1Char('-')) && !word.at(1).isDigit();
}

QString OptionName(const QString &word)
{
    // "--page=7" loses two characters and the part from "=" on, leaving "page"; "-o" loses one and
    // leaves "o".
    const QString bare = word.mid(word.startsWith(QLatin1String("--")) ? 2 : 1);
    return bare.section(QLatin1Char('='), 0, 0);
}

} // namespace

TCliArguments::TCliArguments(const QString &command, const QString &usage,
                             const QList<QCommandLineOption> &options)
    : m_Command(command), m_Usage(usage), m_Options(options)
{
    // Makes the parser read "-page" as the option "page" rather than as the letters p, a, g and e,
    // in line with OptionName, which strips one dash and keeps the rest as one name.
    m_Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_Parser.addOptions(options);
    // Help goes into the parser only, not into m_Options. TakesValue then answers false for it,
    // which is right because it takes no value.
    m_Parser.addOption(QCommandLineOption({QStringLiteral("h"), kHelp}, QStringLiteral("show this help")));
}

bool TCliArguments::TakesValue(const QString &word) const
{
    // The value is already inside the word, so in "--page=7 office" the word "office" stays
    // positional.
    if (word.contains(QLatin1Char('=')))
        return false;
    const QString name = OptionName(word);
    for (const QCommandLineOption &option : m_Options) {
        // Each alias counts, so "-o" and "--output" find the same option. An unknown name ends in
        // false: its next word is sorted on its own, and the parser reports the unknown option.
        if (option.names().contains(name))
            return !option.valueName().isEmpty();
    }
    return false;
}

TCliArguments::TResult TCliArguments::Parse(const QStringList &arguments, int minimum, int maximum,
                                            QTextStream &out, QTextStream &err)
{
    // Options first, then "--" and the positional words in their order, so
    // that a positional word starting with "-" is never taken for an option.
    QStringList options;
    QStringList positional;
    bool afterDashes = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (afterDashes || !LooksLikeOption(word)) {
            positional << word;
        } else if (word == QLatin1String("--")) {
            // This "--" is dropped because one is added again below. A second "--" is kept as a
            // positional word, since afterDashes is tested first.
            afterDashes = true;
        } else {
            options << word;
            // The word after such an option is taken without looking at it, so in "--page -3" the
            // "-3" is the value and not a positional word.
            if (TakesValue(word) && i + 1 < arguments.size())
                options << arguments.at(++i);
        }
    }
    QStringList words{QStringLiteral("printer-settings-cli")};
    // The parser skips the first word as the program name. "office --page 5 -3" becomes the name,
    // then "--page 5 -- office -3".
    words << options << QStringLiteral("--") << positional;
    if (!m_Parser.parse(words)) {
        err << "printer-settings-cli " << m_Command << ": " << m_Parser.errorText() << '\n';
        PrintUsage(err);
        return TResult::Usage;
    }
    // Tested before the positional words are counted, so "--help" works without the words a
    // command otherwise requires. An unknown option beside it still ends in Usage above.
    if (m_Parser.isSet(kHelp)) {
        out << "Usage: printer-settings-cli " << m_Command << ' ' << m_Usage << "\n\n";
        QString help = m_Parser.helpText();
        // Qt's text opens with its own usage line: the options part only.
        const qsizetype start = help.indexOf(QLatin1String("Options:"));
        out << (start >= 0 ? help.mid(start) : help);
        return TResult::Help;
    }
    m_Positional = m_Parser.positionalArguments();
    // A negative maximum switches the upper limit off: 1 and -1 accept one word or more.
    if (m_Positional.size() < minimum || (maximum >= 0 && m_Positional.size() > maximum)) {
        PrintUsage(err);
        return TResult::Usage;
    }
    return TResult::Ok;
}

int TCliArguments::ExitCode(TResult result)
{
    // Ok would also come out as cliUsage, so the result is meaningful only for Help and Usage.
    return result == TResult::Help ? cliOk : cliUsage;
}

void TCliArguments::PrintUsage(QTextStream &err) const
{
    err << "usage: printer-settings-cli " << m_Command << ' ' << m_Usage << '\n';
}

namespace CliOption {

QCommandLineOption Json()
{
    return QCommandLineOption(QStringLiteral("json"), QStringLiteral("print one JSON document"));
}

QCommandLineOption Page()
{
    // The value name "N" is what makes TakesValue claim the next word. The range is not enforced
    // here but in PageValue.
    return QCommandLineOption(QStringLiteral("page"), QStringLiteral("page code (0 to 255)"),
                              QStringLiteral("N"));
}

QCommandLineOption IgnoreQueuedJobs()
{
    return QCommandLineOption(QStringLiteral("ignore-queued-jobs"),
                              QStringLiteral("write although a print job waits in the queue"));
}

QCommandLineOption OtherModel()
{
    return QCommandLineOption(QStringLiteral("other-model"),
                              QStringLiteral("accept values of another model; skip the items this printer lacks"));
}

QCommandLineOption Force()
{
    return QCommandLineOption(QStringLiteral("force"),
                              QStringLiteral("deprecated: --ignore-queued-jobs and --other-model"));
}

TOverrides OverridesOf(const TCliArguments &arguments, bool otherModel, QTextStream &err)
{
    TOverrides overrides;
    const bool force = arguments.IsSet(QStringLiteral("force"));
    if (force)
        err << "printer-settings-cli: --force is deprecated; it means --ignore-queued-jobs"
            << (otherModel ? " --other-model\n" : "\n");
    overrides.IgnoreQueuedJobs = force || arguments.IsSet(QStringLiteral("ignore-queued-jobs"));
    // otherModel is tested first, so for a command without the option the result is false even
    // with --force, and the parser is not asked about a name it may not define.
    overrides.OtherModel = otherModel && (force || arguments.IsSet(QStringLiteral("other-model")));
    return overrides;
}

QCommandLineOption DryRun()
{
    return QCommandLineOption(QStringLiteral("dry-run"),
                              QStringLiteral("run every check and print what would change; send nothing"));
}

QCommandLineOption Output()
{
    return QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("write to FILE (\"-\": standard output)"), QStringLiteral("FILE"));
}

bool PageValue(const TCliArguments &arguments, uint8_t fallback, uint8_t &page)
{
    // Set before anything can fail, so page holds the fallback when false is returned, too.
    page = fallback;
    if (!arguments.IsSet(QStringLiteral("page")))
        return true;
    bool ok = false;
    const int value = arguments.Value(QStringLiteral("page")).toInt(&ok, 10);
    // The range is checked on the int, before the cast: 256 would otherwise wrap to page 0. Base
    // 10 also refuses "0x10".
    if (!ok || value < 0 || value > 255)
        return false;
    page = uint8_t(value);
    return true;
}

} // namespace CliOption
