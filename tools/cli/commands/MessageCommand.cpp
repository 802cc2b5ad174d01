// SPDX-License-Identifier: Apache-2.0
// "message KEY": one text of the message table in the language chosen from
// the environment (LC_ALL, LC_MESSAGES, LANG).

#include "base/GlobalString.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"

namespace {

int RunMessage(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("message"), QStringLiteral("KEY"), {});
    if (const auto result = parsed.Parse(arguments, 1, 1, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    const TMessageKey *message = FindMessageKey(parsed.Positional().first());
    // An unknown key ends as a usage error, with nothing written to stdout.
    if (!message) {
        err << "printer-settings-cli: unknown message key \"" << parsed.Positional().first() << "\"\n";
        return cliUsage;
    }
    // The table entry holds a pointer to a member of g_GlobalString, so the text comes out in
    // whatever language that global table was filled with.
    QString text = g_GlobalString.*message->Field;
    // Stored CR LF pairs become plain line feeds for the shell.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out << text << '\n';
    return cliOk;
}

// Initialising this constant is what adds the command; nothing reads it afterwards.
[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("message"), QStringLiteral("KEY"),
     QStringLiteral("print the message KEY in the language of the environment"), RunMessage});

} // namespace
