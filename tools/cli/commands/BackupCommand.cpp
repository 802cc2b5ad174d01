// "backup QUEUE [-o FILE]": every readable page of the printer's scheme
// (base, advanced, sub-groups) read from the printer into one JSON
// document, on stdout or written whole into FILE.

#include "functions/SettingsBackup.h"
#include "tools/cli/CliBackup.h"
#include "tools/cli/CliCommand.h"

namespace {

bool ParseArguments(QStringList arguments, QString &queue, QString &file)
{
    const qsizetype option = arguments.indexOf(QStringLiteral("-o"));
    if (option >= 0) {
        file = arguments.value(option + 1);
        if (file.isEmpty())
            return false;
        arguments.remove(option, 2);
    }
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1Char('-')))
        return false;
    queue = arguments.first();
    return true;
}

int RunBackup(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString queue;
    QString file;
    if (!ParseArguments(arguments, queue, file)) {
        err << "usage: printer-settings-cli backup QUEUE [-o FILE]\n";
        return cliUsage;
    }
    TSettingsBackup backup;
    if (!CliBackup::FromQueue(queue, backup, err))
        return cliFailed;
    if (file.isEmpty()) {
        out << SettingsBackup::ToJson(backup);
        return cliOk;
    }
    QString error;
    if (!SettingsBackup::Save(file, backup, error)) {
        err << "printer-settings-cli: " << error << '\n';
        return cliFailed;
    }
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("backup"), QStringLiteral("QUEUE [-o FILE]"),
     QStringLiteral("save every value of the printer's base, advanced and group pages as JSON"),
     RunBackup});

} // namespace
