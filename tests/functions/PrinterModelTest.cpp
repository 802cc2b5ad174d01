// SPDX-License-Identifier: Apache-2.0
// Which model a printer is and which scheme serves it: the queue's make and
// model, the MDL an emulated USB printer reports, and the refusal when the
// scheme is another model's.

#include "tests/integration/CommEmulator.h"
#include "tests/support/TestEnvironment.h"
#include "tests/unit/comm/FakeSpooler.h"

#include "functions/PrinterModel.h"
#include "scheme/SchemeOptions2.h"

#include <gtest/gtest.h>

namespace {

const QString kQueue = QStringLiteral("Office");

QString SampleScheme(const char *model)
{
    return testsupport::sourcePath(QStringLiteral("resources/drivers/3/%1_Settings.Dat").arg(QLatin1String(model)));
}

TTagSections SchemeSettings(const char *model)
{
    TSchemeOptions2 scheme;
    scheme.LoadFromFile(SampleScheme(model));
    return scheme.GlobalInfos();
}

class PrinterModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Spooler.m_driverDirectory = testsupport::sourcePath(QStringLiteral("resources/drivers"));
    }

    TFakeSpooler m_Spooler;
};

struct TResolveCase
{
    const char *name;
    const char *driver;         // the queue's make and model
    bool onPrinter;             // the queue's port is the emulated IJ-700's
    const char *scheme;         // expected scheme's model; nullptr: none
};

void PrintTo(const TResolveCase &c, std::ostream *os)
{
    *os << c.name;
}


class SchemeOfQueue : public PrinterModelTest, public ::testing::WithParamInterface<TResolveCase>
{
};

TEST_P(SchemeOfQueue, DriverNameFirstThenThePrintersModel)
{
    const TResolveCase &c = GetParam();
    TCommEmulator printer(QStringLiteral("IJ-700"), {});
    ASSERT_TRUE(printer.Error().isEmpty()) << qPrintable(printer.Error());
    m_Spooler.AddPrinter(kQueue, c.onPrinter ? printer.UsbPort() : QStringLiteral("socket://127.0.0.1:9"),
                         QLatin1String(c.driver));
    const TPrinterIdentity id = PrinterModel::Identify(kQueue);
    EXPECT_EQ(id.DeviceModel, c.onPrinter ? QStringLiteral("IJ-700") : QString());
    QString scheme;
    QString why;
    const bool found = PrinterModel::ResolveSchemeFile(id, scheme, why);
    if (c.scheme) {
        ASSERT_TRUE(found) << qPrintable(why);
        EXPECT_EQ(scheme, SampleScheme(c.scheme));
        return;
    }
    EXPECT_FALSE(found);
    // One plain error: the queue, what it reported, the folder, the models.
    EXPECT_TRUE(why.contains(QStringLiteral("\"Office\""))) << qPrintable(why);
    EXPECT_TRUE(why.contains(QLatin1String(c.driver))) << qPrintable(why);
    EXPECT_TRUE(why.contains(QStringLiteral("reported no model"))) << qPrintable(why);
    EXPECT_TRUE(why.contains(m_Spooler.m_driverDirectory + QStringLiteral("/3"))) << qPrintable(why);
    EXPECT_TRUE(why.contains(QStringLiteral("IJ-520, IJ-700, IJ-820, IJ-930, RV-218, RV-300")))
        << qPrintable(why);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeOfQueue,
    ::testing::Values(TResolveCase{"OwnPpd", "Quillory IJ-700", true, "IJ-700"},
                      TResolveCase{"RawQueue", "Local Raw Printer", true, "IJ-700"},
                      // A queue whose driver names a scheme keeps that scheme.
                      TResolveCase{"OtherModelsPpd", "Quillory RV-218", true, "RV-218"},
                      TResolveCase{"RawQueueWithoutModel", "Local Raw Printer", false, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrinterModelTest, AnotherModelsSchemeIsRefusedNamingBothAndOffersTheOwn)
{
    TCommEmulator printer(QStringLiteral("IJ-700"), {});
    ASSERT_TRUE(printer.Error().isEmpty()) << qPrintable(printer.Error());
    m_Spooler.AddPrinter(kQueue, printer.UsbPort(), QStringLiteral("Quillory RV-218"));
    const TPrinterIdentity id = PrinterModel::Identify(kQueue);

    const TModelCheck wrong = PrinterModel::Check(id, SchemeSettings("RV-218"));
    EXPECT_FALSE(wrong.Matches());
    EXPECT_EQ(wrong.PrinterModel, QStringLiteral("IJ-700"));
    EXPECT_EQ(wrong.SchemeModel, QStringLiteral("RV-218"));
    EXPECT_EQ(wrong.OwnSchemeFile, SampleScheme("IJ-700"));
    const QString text = PrinterModel::MismatchText(kQueue, wrong);
    EXPECT_TRUE(text.contains(QStringLiteral("IJ-700")) && text.contains(QStringLiteral("RV-218")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Nothing was written"))) << qPrintable(text);

    EXPECT_TRUE(PrinterModel::Check(id, SchemeSettings("IJ-700")).Matches());
    // The printer's word counts over the queue's: the same check passes for
    // the queue's model only when no printer answers.
    m_Spooler.AddPrinter(kQueue, QStringLiteral("socket://127.0.0.1:9"), QStringLiteral("Quillory RV-218"));
    EXPECT_TRUE(PrinterModel::Check(PrinterModel::Identify(kQueue), SchemeSettings("RV-218")).Matches());
    EXPECT_FALSE(PrinterModel::Check(PrinterModel::Identify(kQueue), SchemeSettings("IJ-700")).Matches());
}

TEST(PrinterModelNames, ModelPartOfAMakeAndModel)
{
    EXPECT_EQ(PrinterModel::ModelOfDriverName(QStringLiteral("Quillory IJ-700")), QStringLiteral("IJ-700"));
    EXPECT_EQ(PrinterModel::ModelOfDriverName(QStringLiteral("IJ-700")), QStringLiteral("IJ-700"));
    TTagSections unnamed;
    unnamed.PrinterName = QStringLiteral("Quillory Printer");   // a scheme naming no model
    EXPECT_TRUE(PrinterModel::ModelOfScheme(unnamed).isEmpty());
    TModelCheck unknown;
    unknown.SchemeModel = QStringLiteral("RV-218");
    EXPECT_TRUE(unknown.Matches());   // nothing to compare with
}

} // namespace
