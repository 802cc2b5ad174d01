// SPDX-License-Identifier: Apache-2.0
#include "tools/ppd/PpdText.h"

#include "functions/ModelTables.h"
#include "tools/ppd/ModelPaper.h"

#include <QRegularExpression>

namespace PpdText {
namespace {

struct TCommand
{
    const char *Name;
    const char *Item;   // icon or name of the maintenance item that does it
};

// ModelOf walks this table in order, so it also fixes the order of the names in *cupsCommands. The
// names must be ones the command filter knows.
const TCommand kCommands[] = {
    {"Clean", "Ink_Clean"},
    {"PrintSelfTestPage", "Ink_Holecheck"},
    {"ReportLevels", "Ink_Inquiry"},
};

// The paper these printers take, in points. Continuous forms end with a
// feed of the form's length instead of a form feed (the raster filter reads
// the media type).
struct TPaper
{
    const char *Name;
    const char *Text;
    double Width;
    double Length;
    bool Continuous;
};

// The table's order is the order of the choices in the PPD. PaperOptions leaves out the rows a
// model cannot hold.
const TPaper kPapers[] = {
    {"A4", "A4", 595, 842, false},
    {"Letter", "US Letter", 612, 792, false},
    {"A5", "A5", 420, 595, false},
    {"9.5x11", "Continuous 9.5 x 11 in", 684, 792, true},
    {"10x12", "Continuous 10 x 12 in", 720, 864, true},
    // Wider than long: Adobe's names of such sizes end in "Rotated".
    {"140x241mmRotated", "Invoice form 241 x 140 mm", 683.15, 396.85, false},
    {"93x241mmRotated", "Invoice form 241 x 93 mm", 683.15, 263.62, false},
};

// Lower limit for both the width and the length of a custom size, one inch.
constexpr int kMinCustom = 72;   // points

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

// Six significant digits without trailing zeros: 842 stays "842", and 683.15 less a margin of 9 is
// "674.15" with no rounding noise.
QByteArray Number(double value)
{
    return QByteArray::number(value, 'g', 6);
}

// The choices must stay within what the raster filter's PageSetup accepts: 180 x 180 dpi, chunked
// colours (order 0), and 8 bits per pixel for grey or 24 for RGB. Another value here makes that
// filter reject the page.
QByteArray ColourOptions(const TPpdModel &model)
{
    QByteArray ppd;
    ppd += "*OpenUI *ColorModel/Color Mode: PickOne\n";
    ppd += "*OrderDependency: 10 AnySetup *ColorModel\n";
    ppd += model.RedInk ? "*DefaultColorModel: RGB\n" : "*DefaultColorModel: Gray\n";
    ppd += "*ColorModel Gray/Black: \"<</cupsColorSpace 0/cupsColorOrder 0/cupsBitsPerColor 8>>setpagedevice\"\n";
    // PageSetup takes an RGB page to mean red ink, so only models that have it may offer this
    // choice.
    if (model.RedInk)
        ppd += "*ColorModel RGB/Black and red: \"<</cupsColorSpace 1/cupsColorOrder 0/cupsBitsPerColor 8>>setpagedevice\"\n";
    ppd += "*CloseUI: *ColorModel\n";
    ppd += "*OpenUI *Resolution/Resolution: PickOne\n";
    ppd += "*OrderDependency: 10 AnySetup *Resolution\n";
    ppd += "*DefaultResolution: 180dpi\n";
    ppd += "*Resolution 180dpi/180 dpi: \"<</HWResolution[180 180]>>setpagedevice\"\n";
    ppd += "*CloseUI: *Resolution\n";
    return ppd;
}

QByteArray PaperOptions(const TPpdModel &model)
{
    QList<const TPaper *> papers;
    // A sheet must fit in both directions. With a limit of 612 x 1008 points A4, Letter and A5
    // remain; the continuous and invoice forms, over 683 points wide, drop out.
    for (const TPaper &paper : kPapers)
        if (paper.Width <= model.MaxWidth && paper.Length <= model.MaxLength)
            papers.append(&paper);
    auto setup = [](const TPaper &paper) {
        // The raster filter's StartsWithContinuous looks for this word in the page header; it is
        // how the Continuous flag reaches the encoder.
        const QByteArray media = paper.Continuous ? "/MediaType(Continuous)" : "/MediaType()";
        return "\"<</PageSize[" + Number(paper.Width) + ' ' + Number(paper.Length) + "]/ImagingBBox null"
               + media + ">>setpagedevice\"\n";
    };
    QByteArray ppd;
    // PageSize and PageRegion must offer the same choices, so one loop writes both from the
    // filtered list.
    for (const char *option : {"PageSize", "PageRegion"}) {
        const QByteArray name(option);
        ppd += "*OpenUI *" + name + (name == "PageSize" ? "/Media Size" : "/Page Region") + ": PickOne\n";
        ppd += "*OrderDependency: 10 AnySetup *" + name + "\n";
        // A4 is the default without a check against the list, so a model's limits must admit 595 x
        // 842 points, as all rows of ModelPaper do.
        ppd += "*Default" + name + ": A4\n";
        for (const TPaper *paper : papers)
            ppd += "*" + name + " " + paper->Name + "/" + paper->Text + ": " + setup(*paper);
        ppd += "*CloseUI: *" + name + "\n";
    }
    ppd += "*DefaultImageableArea: A4\n";
    // The PPD wants the corners left, bottom, right, top, measured from the lower left of the
    // sheet, not margin widths. A4 with 9 points on every side gives "9 9 586 833"; with 9 at the
    // sides only, "9 0 586 842".
    for (const TPaper *paper : papers)
        ppd += "*ImageableArea " + QByteArray(paper->Name) + "/" + paper->Text + ": \"" + Number(model.Left) + ' '
               + Number(model.Bottom) + ' ' + Number(paper->Width - model.Right) + ' '
               + Number(paper->Length - model.Top) + "\"\n";
    ppd += "*DefaultPaperDimension: A4\n";
    for (const TPaper *paper : papers)
        ppd += "*PaperDimension " + QByteArray(paper->Name) + "/" + paper->Text + ": \"" + Number(paper->Width) + ' '
               + Number(paper->Length) + "\"\n";
    // Any size up to the carriage's width and the longest form.
    ppd += "*VariablePaperSize: True\n";
    ppd += "*MaxMediaWidth: \"" + Number(model.MaxWidth) + "\"\n";
    ppd += "*MaxMediaHeight: \"" + Number(model.MaxLength) + "\"\n";
    ppd += "*HWMargins: " + Number(model.Left) + ' ' + Number(model.Bottom) + ' ' + Number(model.Right) + ' '
           + Number(model.Top) + "\n";
    ppd += "*NonUIOrderDependency: 10 AnySetup *CustomPageSize\n";
    // The five parameters below lie on the stack in their numbered order. The three pops drop the
    // orientation and both offsets; "5 -2 roll" then lifts width and height over the dictionary
    // mark, the key and the array mark into the brackets. A change to the parameters' numbers or
    // count breaks this.
    ppd += "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice\"\n";
    ppd += "*ParamCustomPageSize Width: 1 points " + Number(kMinCustom) + ' ' + Number(model.MaxWidth) + "\n";
    ppd += "*ParamCustomPageSize Height: 2 points " + Number(kMinCustom) + ' ' + Number(model.MaxLength) + "\n";
    ppd += "*ParamCustomPageSize WidthOffset: 3 points 0 0\n";
    ppd += "*ParamCustomPageSize HeightOffset: 4 points 0 0\n";
    ppd += "*ParamCustomPageSize Orientation: 5 int 0 0\n";
    return ppd;
}

QByteArray Options(const TPpdModel &model)
{
    return ColourOptions(model) + PaperOptions(model);
}

} // namespace

// Gathers all that Make writes. "Quillory IJ-520" splits at its first blank into maker and model;
// a name without a blank is the model alone and gets the default maker.
TPpdModel ModelOf(const TTagSections &settings, const QStringList &maintenanceItems)
{
    TPpdModel model;
    const QString name = settings.PrinterName.trimmed();
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    model.Maker = blank < 0 ? QStringLiteral("Quillory") : name.left(blank);
    model.Model = blank < 0 ? name : name.mid(blank + 1).trimmed();
    model.Version = settings.DriverVersion.isEmpty() ? QStringLiteral("1.0") : settings.DriverVersion;
    for (const TCommand &command : kCommands) {
        // A command is listed only when the model has its maintenance item, so CUPS is not told of
        // functions the printer lacks.
        if (maintenanceItems.contains(QLatin1String(command.Item)))
            model.Commands.append(QLatin1String(command.Name));
    }
    model.RedInk = ModelTables::HasRedInk(settings.PrinterType);
    // Find falls back to the family's row for a code that is not listed, so there is a paper row
    // for any scheme.
    const TModelPaper &paper = ModelPaper::Find(settings.SettingCommand);
    model.MaxWidth = paper.MaxWidth;
    model.MaxLength = paper.MaxLength;
    model.Left = paper.Left;
    model.Bottom = paper.Bottom;
    model.Right = paper.Right;
    model.Top = paper.Top;
    return model;
}

// "Quillory" and "IJ-520" give "quillory-ij-520.ppd".
QString FileName(const TPpdModel &model)
{
    return (model.Maker + QLatin1Char('-') + model.Model).toLower().replace(QLatin1Char(' '), QLatin1Char('-'))
           + QStringLiteral(".ppd");
}

QByteArray Make(const TPpdModel &model)
{
    const QByteArray maker = Latin(model.Maker);
    const QByteArray product = Latin(model.Model);
    // Built from the cleaned parts, so it can go inside quotes as it is. The command filter reads
    // it back from *NickName with PpdNickName and uses it as the queue's driver name.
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
    // The PPD format allows at most 31 characters here; *NickName carries the full name.
    ppd += "*ShortNickName: \"" + makeAndModel.left(31) + "\"\n";
    ppd += "*NickName: \"" + makeAndModel + "\"\n";
    ppd += "*1284DeviceID: \"MFG:" + maker + ";MDL:" + product + ";CMD:ESC/P;\"\n";
    ppd += "*PSVersion: \"(3010.000) 0\"\n";
    ppd += "*LanguageLevel: \"3\"\n";
    ppd += model.RedInk ? "*ColorDevice: True\n" : "*ColorDevice: False\n";
    ppd += model.RedInk ? "*DefaultColorSpace: RGB\n" : "*DefaultColorSpace: Gray\n";
    ppd += "*FileSystem: False\n";
    ppd += "*Throughput: \"1\"\n";
    ppd += "*LandscapeOrientation: Plus90\n";
    ppd += "*TTRasterizer: Type42\n";
    ppd += "*cupsVersion: 2.4\n";
    ppd += "*cupsManualCopies: False\n";
    ppd += "*cupsCommands: \"" + Latin(model.Commands.join(QLatin1Char(' '))) + "\"\n";
    ppd += "*% Documents through the raster filter; jobs already in the printer's\n";
    ppd += "*% language go to it as they are; command jobs through the command filter.\n";
    // The last word of each line is the program CUPS runs for that type; "-" means none, so raw
    // data goes to the backend unchanged. The names must match the installed filters.
    ppd += "*cupsFilter2: \"application/vnd.cups-raster application/vnd.cups-raster 0 rastertoquillory\"\n";
    ppd += "*cupsFilter2: \"application/vnd.cups-raw application/vnd.cups-raw 0 -\"\n";
    ppd += "*cupsFilter2: \"application/vnd.cups-command application/vnd.cups-command 0 printer-settings-command\"\n";
    ppd += Options(model);
    return ppd;
}

} // namespace PpdText
