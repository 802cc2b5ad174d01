// SPDX-License-Identifier: Apache-2.0
// "dry-time PRINTER [--set SECONDS] [--json]": prints the ink dry time in
// seconds ("dry-time=1.5"); --set takes 0, 0.5, 1, 1.5 or 2 and sends it
// first. --json: {"queue", "dry_time" (seconds), "set"}.

#include "base/AppState.h"
#include "functions/DryTime.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliJson.h"
#include "tools/cli/commands/FunctionCommand.h"

namespace {

// Seconds to a track position: 0 to 2 in half seconds.
bool PositionOfSeconds(const QString &text, int &position)
{
    // The index in this list is the position itself: "1.5" sits at index 3, and the read-back
    // below turns 3 into 3 * 0.5 = 1.5. Both lists must keep the same order and length, or an
    // alternative spelling would select another time.
    static const QStringList kSteps = {"0", "0.5", "1", "1.5", "2"};
    static const QStringList kAlternatives = {"0.0", ".5", "1.0", "1.50", "2.0"};
    // The text is matched exactly, not parsed as a number: "1.50" misses here and is found at 3 in
    // the second list, while "2.00" is in neither, so position stays -1 and the caller refuses it.
    position = int(kSteps.indexOf(text));
    if (position < 0)
        position = int(kAlternatives.indexOf(text));
    return position >= 0;
}

int RunDryTime(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("dry-time"), QStringLiteral("PRINTER [--set SECONDS] [--json]"),
                         {QCommandLineOption(QStringLiteral("set"), QStringLiteral("set the dry time first"),
                                             QStringLiteral("SECONDS")),
                          CliOption::Json()});
    if (const auto result = parsed.Parse(arguments, 1, 1, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    // Stays -1 unless --set was given with an accepted value; the later tests for >= 0 rely on
    // this, because 0 is a real position (no dry time).
    int position = -1;
    if (parsed.IsSet(QStringLiteral("set")) && !PositionOfSeconds(parsed.Value(QStringLiteral("set")), position)) {
        err << "printer-settings-cli: --set takes 0, 0.5, 1, 1.5 or 2 seconds\n";
        return cliUsage;
    }
    // Comes after the check of --set, so a bad value ends as a usage error before the printer is
    // looked up, and before the first use of the scheme and the current printer name.
    if (!FunctionCommand::PreparePrinter(parsed.Positional().first(), QStringLiteral("Ink_Dry"), err))
        return cliFailed;
    const QString model = g_SchemeOptions->GlobalInfos().SettingCommand;
    const TFunctionExchange exchange(g_strPrinterName);
    if (position >= 0) {
        const TFunctionStatus status = DryTime::Write(exchange, model, position);
        if (status != TFunctionStatus::Ok)
            return FunctionCommand::WriteFailed(status, err);
        CliOutcome::MarkPrinterWritten();
    }
    // The read also follows a write, so the figure printed is the one the printer reports and not
    // the one asked for.
    int current = 0;
    const TFunctionStatus status = DryTime::Read(exchange, model, current);
    if (status != TFunctionStatus::Ok)
        return position >= 0 ? FunctionCommand::Unconfirmed(status, err) : FunctionCommand::Fail(status, err);
    if (parsed.IsSet(QStringLiteral("json")))
        CliJson::Print(out, QJsonObject{{"queue", parsed.Positional().first()},
                                        {"dry_time", current * 0.5},
                                        {"set", position >= 0}});
    else
        out << "dry-time=" << QString::number(current * 0.5) << '\n';
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("dry-time"), QStringLiteral("PRINTER [--set SECONDS] [--json]"),
     QStringLiteral("print the ink dry time in seconds, or set it first (0, 0.5, 1, 1.5, 2)"), RunDryTime});

} // namespace
