// SPDX-License-Identifier: Apache-2.0
// The command file of a CUPS command job, the marker lines that carry ink
// levels to CUPS, and the PPD made from a scheme.

#include "tests/support/TestEnvironment.h"

#include "scheme/SchemeOptions2.h"
#include "tools/cupsfilter/CommandFile.h"
#include "tools/cupsfilter/MarkerReport.h"
#include "tools/ppd/PpdText.h"

#include <gtest/gtest.h>

namespace {

// Checks three conversions that need neither a printer nor a CUPS server: command file text to a
// list of commands, ink levels to the lines a filter reports, and a scheme file to a PPD. The
// first two work on values written in the tests, while the PPD test loads the settings file of a
// real model from the resources. Parsing demands the header line, so text without it and empty
// text both fail, the former with an error message. After the header, either line ending is
// accepted and surrounding blanks are trimmed.
TEST(CupsCommandFile, CommandsAfterTheHeaderWithoutCommentsAndBlanks)
{
    QStringList commands;
    QString error;
    ASSERT_TRUE(CupsCommandFile::Parse("#CUPS-COMMAND\r\nClean all\n# note\n\n  ReportLevels  \n",
                                       commands, error));
    EXPECT_EQ(commands, (QStringList{"Clean all", "ReportLevels"}));
    EXPECT_FALSE(CupsCommandFile::Parse("Clean all\n", commands, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(CupsCommandFile::Parse("", commands, error));
}

// One set of ink levels with the signs expected for it. In a STATE line "+" adds a printer state
// reason and "-" removes it, so both reasons are reported on every call and an earlier warning
// goes away once the ink is replaced.
struct TMarkerCase
{
    const char *name;
    int black;
    int red;            // -1: a model with black ink only
    const char *low;    // expected sign of marker-supply-low-warning
    const char *empty;  // expected sign of marker-supply-empty-error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const TMarkerCase &c, std::ostream *os)
{
    *os << c.name;
}


class MarkerLines : public ::testing::TestWithParam<TMarkerCase>
{
};

TEST_P(MarkerLines, LevelsAndSupplyReasons)
{
    const TMarkerCase &c = GetParam();
    QVector<TInkLevel> levels{{"Black", "#000000", c.black}};
    // A negative red level leaves the ink out of the list altogether. The report still has three
    // lines, but each attribute then holds one value instead of two.
    if (c.red >= 0)
        levels.append({"Red", "#FF0000", c.red});
    const QStringList lines = MarkerReport::Lines(levels);
    ASSERT_EQ(lines.size(), 3);
    const QString levelsText = c.red >= 0 ? QStringLiteral("%1,%2").arg(c.black).arg(c.red)
                                          : QString::number(c.black);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ATTR: marker-colors=")));
    // The blank on either side makes the match exact: without the last one, an expected level of
    // 10 would also accept 100.
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" marker-levels=") + levelsText + QLatin1Char(' ')))
        << qPrintable(lines[0]);
    EXPECT_TRUE(lines[0].contains(c.red >= 0 ? QStringLiteral("marker-names=Black,Red marker-types=ink,ink")
                                             : QStringLiteral("marker-names=Black marker-types=ink")))
        << qPrintable(lines[0]);
    EXPECT_EQ(lines[1], QStringLiteral("STATE: %1marker-supply-low-warning").arg(QLatin1String(c.low)));
    EXPECT_EQ(lines[2], QStringLiteral("STATE: %1marker-supply-empty-error").arg(QLatin1String(c.empty)));
}

// Low includes the threshold itself, so 10 already warns while 35 does not. An ink at 0 counts as
// empty and no longer as low, which is why BlackEmpty expects "-" for the warning. The reasons
// cover all inks together: in the last case black at 3 sets the warning and red at 0 sets the
// error.
INSTANTIATE_TEST_SUITE_P(Cases, MarkerLines,
                         ::testing::Values(TMarkerCase{"Full", 80, 35, "-", "-"},
                                           TMarkerCase{"RedLow", 80, 5, "+", "-"},
                                           TMarkerCase{"AtTheThreshold", 10, -1, "+", "-"},
                                           TMarkerCase{"BlackEmpty", 0, 50, "-", "+"},
                                           TMarkerCase{"OneEmptyOneLow", 3, 0, "+", "+"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Without levels even the STATE lines are left out, so supply reasons set earlier are neither
// added nor removed.
TEST(MarkerLinesNone, NoLevelsNoLines)
{
    EXPECT_TRUE(MarkerReport::Lines({}).isEmpty());
}

// The model name picks the scheme file and also appears in the expected names; the other fields
// are what the PPD must derive from that scheme.
struct TPpdCase
{
    const char *model;
    const char *commands;
    bool redInk;
    const char *widest;   // the widest paper listed
};

void PrintTo(const TPpdCase &c, std::ostream *os)
{
    *os << c.model;
}


class SchemePpd : public ::testing::TestWithParam<TPpdCase>
{
};

TEST_P(SchemePpd, MakeModelDeviceIdCommandsAndFilters)
{
    const TPpdCase &c = GetParam();
    const QString file = testsupport::sourcePath(
        QStringLiteral("resources/drivers/3/%1_Settings.Dat").arg(QLatin1String(c.model)));
    TSchemeOptions2 scheme;
    scheme.LoadFromFile(file);
    scheme.LoadPrinterMenu(file);
    QStringList icons;
    for (int32_t i = 0; i < scheme.GetItemLength(PageCode::Maintenance); ++i) {
        TSettingItem item;
        scheme.GetItem(PageCode::Maintenance, i, item);
        // Adds two entries per item, so ModelOf receives icons and names in turn. Together with
        // GlobalInfos() this list is its whole input, and the expected commands must follow from
        // the two.
        icons.append({item.Icon, item.Name});
    }
    const TPpdModel model = PpdText::ModelOf(scheme.GlobalInfos(), icons);
    const QByteArray ppd = PpdText::Make(model);
    const QByteArray name = QByteArray("Quillory ") + c.model;
    // Only the file name is in lower case, for example quillory-ij-700.ppd for IJ-700; the names
    // inside the PPD keep their capitals.
    EXPECT_EQ(PpdText::FileName(model), QStringLiteral("quillory-%1.ppd").arg(QString::fromLatin1(c.model).toLower()));
    EXPECT_TRUE(ppd.contains("*Manufacturer: \"Quillory\"\n"));
    EXPECT_TRUE(ppd.contains("*ModelName: \"" + name + "\"\n"));
    // The queue's make and model is the NickName: it leads back to the scheme.
    EXPECT_TRUE(ppd.contains("*NickName: \"" + name + "\"\n"));
    EXPECT_TRUE(ppd.contains(QByteArray("*1284DeviceID: \"MFG:Quillory;MDL:") + c.model + ";CMD:"));
    EXPECT_TRUE(ppd.contains(QByteArray("*cupsCommands: \"") + c.commands + "\"\n")) << ppd.constData();
    // With one *cupsFilter2 line CUPS ignores every *cupsFilter line: all
    // three conversions must be in the new form.
    EXPECT_FALSE(ppd.contains("*cupsFilter:"));
    EXPECT_TRUE(ppd.contains("*cupsFilter2: \"application/vnd.cups-raster application/vnd.cups-raster 0 rastertoquillory\"\n"));
    EXPECT_TRUE(ppd.contains("*cupsFilter2: \"application/vnd.cups-raw application/vnd.cups-raw 0 -\"\n"));
    EXPECT_TRUE(ppd.contains("*cupsFilter2: \"application/vnd.cups-command application/vnd.cups-command 0 printer-settings-command\"\n"));
    EXPECT_TRUE(ppd.contains("*Resolution 180dpi/180 dpi: \"<</HWResolution[180 180]>>setpagedevice\"\n"));
    // Compared with redInk rather than merely expected, so a model with black ink only must not
    // offer colour anywhere. The Gray choice below is required of every model.
    EXPECT_EQ(ppd.contains("*ColorDevice: True\n"), c.redInk);
    EXPECT_EQ(ppd.contains("*ColorModel RGB/Black and red:"), c.redInk);
    EXPECT_EQ(ppd.contains("*DefaultColorModel: RGB\n"), c.redInk);
    EXPECT_TRUE(ppd.contains("*ColorModel Gray/Black:"));
    EXPECT_TRUE(ppd.contains(QByteArray("*PageSize ") + c.widest + "/")) << c.widest;
    // PageSize is in points, 72 to the inch: A4 at 210 x 297 mm rounds to 595 x 842.
    EXPECT_TRUE(ppd.contains("*PageSize A4/A4: \"<</PageSize[595 842]"));
    // Ten by twelve inches are 720 x 864 points. The comparison works both ways: the entry must be
    // there for the models whose widest paper it is and absent for IJ-520, which ends at Letter.
    EXPECT_TRUE(ppd.contains("*PageSize 10x12/Continuous 10 x 12 in: \"<</PageSize[720 864]/ImagingBBox null/MediaType(Continuous)>>setpagedevice\"\n")
                == (QByteArray(c.widest) == "10x12"));
}

INSTANTIATE_TEST_SUITE_P(Models, SchemePpd,
                         ::testing::Values(TPpdCase{"IJ-700", "Clean PrintSelfTestPage ReportLevels", true, "10x12"},
                                           TPpdCase{"IJ-520", "Clean ReportLevels", false, "Letter"},
                                           TPpdCase{"RV-218", "", false, "10x12"}),
                         [](const auto &info) {
                             // GoogleTest allows only letters, digits and underscores in the name
                             // of a case, so the hyphen has to go: IJ-700 becomes IJ700.
                             std::string name = info.param.model;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

} // namespace
