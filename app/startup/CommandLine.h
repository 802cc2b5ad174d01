// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QString>
#include <QStringList>

// The command line of printer-settings: the positional forms
//   printer-settings [QUEUE [MODE [INDEX]]]
// as before, plus --help, --version, --mode=MODE and --item=INDEX (the
// same values by name), and "--" before a queue whose name starts with "-".
struct TCommandLine
{
    enum class TAction {
        Run,       // start with Arguments
        Help,      // print Text on standard output, exit 0
        Version,   // print the version (and the queue's scheme version)
        Error      // print Text on standard error, exit 2
    };
    TAction Action = TAction::Run;
    // Queue, mode and index in their positions, as start-up reads them.
    QStringList Arguments;
    QString Text;
};

// Parses the arguments after the program name. Qt's own options (-platform,
// -display, ...) are taken out by the application object: pass the
// arguments it leaves (QCoreApplication::arguments) for a strict parse.
TCommandLine ParseCommandLine(const QStringList &arguments);

// The run mode the arguments ask for (the low 8 bits of MODE; 100 without
// one), read before the application object exists.
int RequestedRunMode(const TCommandLine &commandLine);

// "printer-settings 0.1.0".
QString ProgramVersionLine();
