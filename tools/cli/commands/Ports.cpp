// SPDX-License-Identifier: Apache-2.0
// printer-settings-cli ports [--json]
//
// The attached USB printers as the port choice lists them: manufacturer and
// model, " - ", port name; one per line.
// --json: [{"printer": "MAKER MODEL", "port": "usb://...", "device": PATH}].

#include "comm/PrinterDiscovery.h"

#include "tools/cli/CliArguments.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliJson.h"
#include "tools/cli/CliOutput.h"

#include <QStringList>
#include <QTextStream>

namespace {

const QString kUsage = QStringLiteral("[--json]");

int RunPortsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    TCliArguments parsed(QStringLiteral("ports"), kUsage, {CliOption::Json()});
    if (const auto result = parsed.Parse(args, 0, 0, out, err); result != TCliArguments::TResult::Ok)
        return TCliArguments::ExitCode(result);
    const QString separator = QStringLiteral("\x1f");
    QStringList display;
    QStringList paths;
    ListUSBPrinters(display, paths, separator);
    if (parsed.IsSet(QStringLiteral("json"))) {
        QJsonArray ports;
        for (qsizetype i = 0; i < display.size(); ++i) {
            ports.append(QJsonObject{{"printer", display.at(i).section(separator, 0, 0)},
                                     {"port", display.at(i).section(separator, 1)},
                                     {"device", paths.value(i)}});
        }
        CliJson::Print(out, ports);
        return cliOk;
    }
    for (const QString &line : display)
        out << CliOutput::Field(QString(line).replace(separator, QStringLiteral(" - "))) << '\n';
    return cliOk;
}

[[maybe_unused]] const bool g_registered =
    CliCommands::Register({"ports", kUsage, "list the attached USB printers", RunPortsCommand});

} // namespace
