// SPDX-License-Identifier: Apache-2.0
#pragma once

// A command's arguments through QCommandLineParser: "--opt value",
// "--opt=value", "--" (everything after it is positional, so a queue may
// start with "-"), and "--help" for the command. A word that starts with
// "-" and a digit ("-5/60 inch", "-3") stays positional, as it always was.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdint>

class TCliArguments
{
public:
    // `usage` is the command's synopsis after its name ("QUEUE FILE [--dry-run]").
    TCliArguments(const QString &command, const QString &usage, const QList<QCommandLineOption> &options);

    enum class TResult { Ok, Help, Usage };
    // Parses the words after the command name. Help prints the command's
    // options to `out`; Usage prints what is wrong and the synopsis to `err`.
    // `minimum`/`maximum`: how many positional arguments the command takes
    // (maximum -1: no limit).
    TResult Parse(const QStringList &arguments, int minimum, int maximum, QTextStream &out, QTextStream &err);

    bool IsSet(const QString &name) const { return m_Parser.isSet(name); }
    QString Value(const QString &name) const { return m_Parser.value(name); }
    const QStringList &Positional() const { return m_Positional; }

    // The exit code of a parse that did not end in Ok.
    static int ExitCode(TResult result);
    // "usage: printer-settings-cli COMMAND USAGE" on `err`.
    void PrintUsage(QTextStream &err) const;

private:
    bool TakesValue(const QString &word) const;

    QString m_Command;
    QString m_Usage;
    QList<QCommandLineOption> m_Options;
    QCommandLineParser m_Parser;
    QStringList m_Positional;
};

// The common options of the commands.
namespace CliOption {
QCommandLineOption Json();
QCommandLineOption Page();
// "--ignore-queued-jobs", "--other-model", and "--force", the older word
// for both (kept so that existing scripts go on working; it says so on
// stderr).
QCommandLineOption IgnoreQueuedJobs();
QCommandLineOption OtherModel();
QCommandLineOption Force();
struct TOverrides
{
    bool IgnoreQueuedJobs = false;   // write although a print job waits
    bool OtherModel = false;         // a backup of another model; items its scheme lacks are skipped
};
// `otherModel`: the command has the --other-model option.
TOverrides OverridesOf(const TCliArguments &arguments, bool otherModel, QTextStream &err);
QCommandLineOption DryRun();
QCommandLineOption Output();
// "--page N": the page code 0 to 255 (`fallback` when not given); false
// when the value is no page code.
bool PageValue(const TCliArguments &arguments, uint8_t fallback, uint8_t &page);
} // namespace CliOption
