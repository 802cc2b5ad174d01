// SPDX-License-Identifier: Apache-2.0
#include "tools/ppd/PpdText.h"

#include <QRegularExpression>

namespace PpdText {
namespace {

struct TCommand
{
    const char *Name;
    const char *Item;   // icon or name of the maintenance item that does it
};

const TCommand kCommands[] = {
    {"Clean", "Ink_Clean"},
    {"PrintSelfTestPage", "Ink_Holecheck"},
    {"ReportLevels", "Ink_Inquiry"},
};

// PPD strings are ISO-8859-1 without quotes.
QByteArray Latin(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char('"'));
    return plain.toLatin1();
}

// 8.3 upper-case file name: "Q" and up to seven letters and digits of the model.
QByteArray PcFileName(const TPpdModel &model)
{
    QString stem = model.Model.toUpper();
    stem.remove(QRegularExpression(QStringLiteral("[^A-Z0-9]")));
    return Latin(model.Maker.left(1).toUpper() + stem.left(7)) + ".PPD";
}

} // namespace

TPpdModel ModelOf(const TTagSections &settings, const QStringList &maintenanceItems)
{
    TPpdModel model;
    const QString name = settings.PrinterName.trimmed();
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    model.Maker = blank < 0 ? QStringLiteral("Quillory") : name.left(blank);
    model.Model = blank < 0 ? name : name.mid(blank + 1).trimmed();
    model.Version = settings.DriverVersion.isEmpty() ? QStringLiteral("1.0") : settings.DriverVersion;
    for (const TCommand &command : kCommands) {
        if (maintenanceItems.contains(QLatin1String(command.Item)))
            model.Commands.append(QLatin1String(command.Name));
    }
    return model;
}

QString FileName(const TPpdModel &model)
{
    return (model.Maker + QLatin1Char('-') + model.Model).toLower().replace(QLatin1Char(' '), QLatin1Char('-'))
           + QStringLiteral(".ppd");
}

QByteArray Make(const TPpdModel &model)
{
    const QByteArray maker = Latin(model.Maker);
    const QByteArray product = Latin(model.Model);
    const QByteArray makeAndModel = maker + ' ' + product;
    QByteArray ppd;
    ppd += "*PPD-Adobe: \"4.3\"\n";
    ppd += "*% Made from the scheme of the " + makeAndModel + " by printer-settings-ppd.\n";
    ppd += "*FormatVersion: \"4.3\"\n";
    ppd += "*FileVersion: \"" + Latin(model.Version) + "\"\n";
    ppd += "*LanguageVersion: English\n";
    ppd += "*LanguageEncoding: ISOLatin1\n";
    ppd += "*PCFileName: \"" + PcFileName(model) + "\"\n";
    ppd += "*Manufacturer: \"" + maker + "\"\n";
    ppd += "*Product: \"(" + product + ")\"\n";
    ppd += "*ModelName: \"" + makeAndModel + "\"\n";
    ppd += "*ShortNickName: \"" + makeAndModel.left(31) + "\"\n";
    ppd += "*NickName: \"" + makeAndModel + "\"\n";
    ppd += "*1284DeviceID: \"MFG:" + maker + ";MDL:" + product + ";CMD:ESC/P;\"\n";
    ppd += "*PSVersion: \"(3010.000) 0\"\n";
    ppd += "*LanguageLevel: \"3\"\n";
    ppd += "*ColorDevice: False\n";
    ppd += "*DefaultColorSpace: Gray\n";
    ppd += "*FileSystem: False\n";
    ppd += "*Throughput: \"1\"\n";
    ppd += "*LandscapeOrientation: Plus90\n";
    ppd += "*TTRasterizer: Type42\n";
    ppd += "*cupsVersion: 2.4\n";
    ppd += "*cupsCommands: \"" + Latin(model.Commands.join(QLatin1Char(' '))) + "\"\n";
    ppd += "*% Print jobs go to the printer as they are; command jobs through the filter.\n";
    ppd += "*cupsFilter: \"application/vnd.cups-raw 0 -\"\n";
    ppd += "*cupsFilter: \"application/vnd.cups-command 0 printer-settings-command\"\n";
    ppd += "*OpenUI *PageSize/Page Size: PickOne\n";
    ppd += "*OrderDependency: 10 AnySetup *PageSize\n";
    ppd += "*DefaultPageSize: A4\n";
    ppd += "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n";
    ppd += "*CloseUI: *PageSize\n";
    ppd += "*OpenUI *PageRegion/Page Region: PickOne\n";
    ppd += "*OrderDependency: 10 AnySetup *PageRegion\n";
    ppd += "*DefaultPageRegion: A4\n";
    ppd += "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n";
    ppd += "*CloseUI: *PageRegion\n";
    ppd += "*DefaultImageableArea: A4\n";
    ppd += "*ImageableArea A4/A4: \"8 8 587 834\"\n";
    ppd += "*DefaultPaperDimension: A4\n";
    ppd += "*PaperDimension A4/A4: \"595 842\"\n";
    return ppd;
}

} // namespace PpdText
