// "message KEY": one text of the message table in the language chosen from
// the environment (LC_ALL, LC_MESSAGES, LANG).

#include "base/GlobalString.h"
#include "tools/cli/CliCommand.h"

namespace {

int RunMessage(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1) {
        err << "usage: printer-settings-cli message KEY\n";
        return cliUsage;
    }
    const TMessageKey *message = FindMessageKey(arguments.first());
    if (!message) {
        err << "printer-settings-cli: unknown message key \"" << arguments.first() << "\"\n";
        return cliUsage;
    }
    QString text = g_GlobalString.*message->Field;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out << text << '\n';
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("message"), QStringLiteral("KEY"),
     QStringLiteral("print the message KEY in the language of the environment"), RunMessage});

} // namespace
