// SPDX-License-Identifier: Apache-2.0
// "scheme FILE [--menu FILE] [--lang CN|CHT|EN|JP]": loads a scheme the way
// start-up does and prints what the program read, as JSON.

#include "base/GlobalString.h"
#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "scheme/SchemeLoadError.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/commands/SchemeJson.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Returned when the loader throws; a missing file or an unknown language ends with cliUsage
// instead.
enum TSchemeExit : int { schemeLoadFailed = 3 };

struct TSchemeArguments
{
    QString SchemeFile;
    QString MenuFile;
    QString Language;   // empty: from the environment
};

const QString kUsage = QStringLiteral("FILE [--menu FILE] [--lang CN|CHT|EN|JP]");

// TResult::Ok with `parsed` filled, else how the parse ended.
TCliArguments::TResult ParseArguments(const QStringList &arguments, TSchemeArguments &parsed,
                                      QTextStream &out, QTextStream &err)
{
    TCliArguments words(QStringLiteral("scheme"), kUsage,
                        {QCommandLineOption(QStringLiteral("menu"), QStringLiteral("the menu file"), QStringLiteral("FILE")),
                         QCommandLineOption(QStringLiteral("lang"), QStringLiteral("CN, CHT, EN or JP"),
                                            QStringLiteral("LANGUAGE"))});
    const TCliArguments::TResult result = words.Parse(arguments, 1, 1, out, err);
    if (result != TCliArguments::TResult::Ok)
        return result;
    parsed.SchemeFile = words.Positional().first();
    // Without --menu the scheme file is read a second time as the menu.
    parsed.MenuFile = words.IsSet(QStringLiteral("menu")) ? words.Value(QStringLiteral("menu")) : parsed.SchemeFile;
    // Upper-cased so that "jp" matches JP. An empty code leaves the language already in force
    // unchanged.
    parsed.Language = words.Value(QStringLiteral("lang")).toUpper();
    return result;
}

// Compares with the codes Locale itself gives, so they are not repeated here; `language` is
// untouched when none matches.
bool LanguageFromCode(const QString &code, TProgramLanguage &language)
{
    for (TProgramLanguage candidate : {plCN, plCHT, plEN, plJP}) {
        if (Locale::LanguageCode(candidate) == code) {
            language = candidate;
            return true;
        }
    }
    return false;
}

// The message table in the chosen language: the "No" text of flag items
// and the suffix of the localized scheme keys follow it.
void UseLanguage(TProgramLanguage language)
{
    // If the resource can't be opened, the table is built from an empty byte array.
    QFile resource(QStringLiteral(":/RESSTRING"));
    QByteArray bytes;
    if (resource.open(QIODevice::ReadOnly))
        bytes = resource.readAll();
    g_GlobalString = BuildGlobalStrings(language, bytes);
    // Set together with the table above, so that the texts and the code page follow one language.
    Codepage::SetLanguage(language);
}

// Rule notices go to stderr as "CAPTION: TEXT" instead of a window.
void ReportBoxesTo(QTextStream &err)
{
    // The handler keeps a reference to `err`, so it must be removed before that stream goes away;
    // RunScheme does so after loading and in its catch block. Returning Ok lets loading go on as
    // if the box had been confirmed.
    MessageBox::SetInterceptor([&err](const MessageBox::Request &request) {
        err << request.Caption << ": " << request.Text << '\n';
        err.flush();
        return int(MessageBox::Ok);
    });
}

int RunScheme(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    TSchemeArguments parsed;
    if (const auto result = ParseArguments(arguments, parsed, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    if (!parsed.Language.isEmpty()) {
        TProgramLanguage language = plEN;
        if (!LanguageFromCode(parsed.Language, language)) {
            err << "printer-settings-cli: unknown language \"" << parsed.Language << "\"\n"
                << "usage: printer-settings-cli scheme " << kUsage << '\n';
            return cliUsage;
        }
        // Has to come before the load, since the language decides which localized keys are read.
        UseLanguage(language);
    }
    // Both paths are checked before anything is loaded; a directory is refused too, as isFile() is
    // false for it.
    for (const QString &file : {parsed.SchemeFile, parsed.MenuFile}) {
        if (!QFileInfo(file).isFile()) {
            err << "printer-settings-cli: no such file: " << file << '\n';
            return cliUsage;
        }
    }

    // Installed ahead of the load because the notices arise while the files are read.
    ReportBoxesTo(err);
    TSchemeOptions2 scheme;
    try {
        scheme.LoadFromFile(parsed.SchemeFile);
        // Fills the same object as the line before, so the JSON shows scheme and menu combined.
        scheme.LoadPrinterMenu(parsed.MenuFile);
    } catch (const TSchemeLoadError &error) {
        MessageBox::SetInterceptor({});
        err << "printer-settings-cli: " << error.Message() << '\n';
        return schemeLoadFailed;
    }
    MessageBox::SetInterceptor({});
    // Reached only when both loads succeeded, so a failed load leaves no partial JSON on stdout.
    SchemeJson::WriteScheme(scheme, out);
    return cliOk;
}

[[maybe_unused]] const bool g_registered = CliCommands::Register(
    {QStringLiteral("scheme"), kUsage,
     QStringLiteral("print, as JSON, what the program reads from a scheme and its menu"),
     RunScheme});

} // namespace
