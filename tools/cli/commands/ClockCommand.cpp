// SPDX-License-Identifier: Apache-2.0
// "clock PRINTER [--set-now] [--json]": prints the printer's internal clock as
// "yyyy-mm-dd hh:mm:ss" (local wall-clock time, as the printer keeps it);
// with --set-now the clock is first set to this computer's local time (the
// printer restarts to take it). --json: {"queue", "clock", "set"}, the
// clock as "yyyy-mm-ddThh:mm:ss" (no zone: the printer keeps wall-clock
// time), "set" true when it was set first.

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "functions/PrinterClock.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliJson.h"
#include "tools/cli/commands/FunctionCommand.h"

#include <QDateTime>

namespace {

int RunClock(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("clock"), QStringLiteral("PRINTER [--set-now] [--json]"),
                         {QCommandLineOption(QStringLiteral("set-now"),
                                             QStringLiteral("set the clock to this computer's time first")),
                          CliOption::Json()});
    if (const auto result = parsed.Parse(arguments, 1, 1, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    const bool setNow = parsed.IsSet(QStringLiteral("set-now"));
    if (!FunctionCommand::PreparePrinter(parsed.Positional().first(), QStringLiteral("Ink_Timer"), err))
        return cliFailed;
    const TFunctionExchange exchange(g_strPrinterName);
    if (setNow) {
        const TFunctionStatus status = PrinterClock::Write(exchange, QDateTime::currentSecsSinceEpoch());
        if (status != TFunctionStatus::Ok)
            return FunctionCommand::WriteFailed(status, err);
        CliOutcome::MarkPrinterWritten();
        err << QString(g_GlobalString.mSetTime).replace(QLatin1String("\r\n"), QLatin1String(" ")) << '\n';
    }
    QDateTime clock;
    const TFunctionStatus status = PrinterClock::Read(exchange, clock);
    if (status != TFunctionStatus::Ok)
        return setNow ? FunctionCommand::Unconfirmed(status, err) : FunctionCommand::Fail(status, err);
    if (parsed.IsSet(QStringLiteral("json")))
        CliJson::Print(out, QJsonObject{{"queue", parsed.Positional().first()},
                                        {"clock", clock.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
                                        {"set", setNow}});
    else
        out << PrinterClock::IsoText(clock) << '\n';
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("clock"), QStringLiteral("PRINTER [--set-now] [--json]"),
     QStringLiteral("print the printer's internal clock, or set it to this computer's time first"), RunClock});

} // namespace
