// SPDX-License-Identifier: Apache-2.0
// "counters PRINTER [--json]": the ink left and the page counts, as the
// counters dialog asks them. One line per figure:
//   black-ink=NN%   red-ink=NN% (red-ink models)   black-pages=N
//   red-pages=N (models that count red box pages)  total-pages=N
// A red box count above 1000000 is no count the printer keeps: no line.
// --json prints one object with the same keys and numbers.

#include "base/AppState.h"
#include "functions/Counters.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/commands/FunctionCommand.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Counters::TKind;

struct TFigure
{
    TKind Kind;
    const char *Key;
};

const TFigure kFigures[] = {
    {TKind::BlackInk, "black-ink"},     {TKind::RedInk, "red-ink"},
    {TKind::BlackBoxPages, "black-pages"}, {TKind::RedBoxPages, "red-pages"},
    {TKind::TotalPages, "total-pages"},
};

bool Shown(TKind kind, const TTagSections &settings)
{
    if (kind == TKind::RedInk)
        return Counters::ShowsRedInk(settings);
    if (kind == TKind::RedBoxPages)
        return Counters::ShowsRedBoxPages(settings);
    return true;
}

int RunCounters(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("counters"), QStringLiteral("PRINTER [--json]"), {CliOption::Json()});
    if (const auto result = parsed.Parse(arguments, 1, 1, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    const bool json = parsed.IsSet(QStringLiteral("json"));
    if (!FunctionCommand::PreparePrinter(parsed.Positional().first(), QStringLiteral("Ink_Inquiry"), err))
        return cliFailed;
    const TTagSections settings = g_SchemeOptions->GlobalInfos();
    const TFunctionExchange exchange(g_strPrinterName);
    QJsonObject object;
    QStringList lines;
    for (const TFigure &figure : kFigures) {
        if (!Shown(figure.Kind, settings))
            continue;
        uint32_t value = 0;
        const TFunctionStatus status = Counters::Read(exchange, settings, figure.Kind, value);
        if (status != TFunctionStatus::Ok)
            return FunctionCommand::Fail(status, err);
        const std::optional<QString> text = Counters::FigureText(figure.Kind, value);
        if (!text)
            continue;
        lines << QLatin1String(figure.Key) + QLatin1Char('=') + *text;
        object.insert(QLatin1String(figure.Key), qint64(value));
    }
    if (json)
        out << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
    else
        out << lines.join(QLatin1Char('\n')) << '\n';
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("counters"), QStringLiteral("PRINTER [--json]"),
     QStringLiteral("print the ink left and the page counts of an ink-jet printer"), RunCounters});

} // namespace
