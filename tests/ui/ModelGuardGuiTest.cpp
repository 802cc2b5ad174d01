// SPDX-License-Identifier: Apache-2.0
// The printer's model before the first write, against an emulated IJ-700
// behind a queue of the private CUPS server: the stand-alone mode's RV-218
// scheme is refused without a byte written, and a raw queue (no make and
// model of ours) opens the IJ-700 main view from the model the printer
// reports.

#include "EmulatedQueue.h"
#include "UiTestSupport.h"

#include "app/startup/ProductionServices.h"
#include "app/startup/Startup.h"
#include "base/AppState.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/TestEnvironment.h"
#include "ui/main/MainView2.h"
#include "ui/main/ProgramFiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

QString SampleScheme(const QString &model)
{
    return testsupport::sourcePath(QStringLiteral("resources/drivers/3/%1_Settings.Dat").arg(model));
}

class ModelGuardGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeStringsOnce();
        m_Queue = QStringLiteral("ui-model-%1").arg(QCoreApplication::applicationPid());
        qputenv("PRINTER_SETTINGS_DRIVER_DIR", testsupport::sourcePath(QStringLiteral("resources/drivers")).toLocal8Bit());
    }

    void TearDown() override
    {
        MessageBox::SetInterceptor({});
        ProgramFiles::SetProgramPathForTests(QString());
        qunsetenv("PRINTER_SETTINGS_DRIVER_DIR");
    }

    // Boxes are recorded and answered with `answer` where it is offered.
    void AnswerBoxes(int answer)
    {
        m_Boxes.clear();
        MessageBox::SetInterceptor([this, answer](const MessageBox::Request &request) {
            m_Boxes.append(request.Text);
            return (request.Buttons & answer) ? answer : int(MessageBox::Ok);
        });
    }

    // A printer-settings.ini beside a program in a temporary folder naming
    // the RV-218 scheme, as the build tree has it.
    void UseLocalRv218Scheme()
    {
        ASSERT_TRUE(QDir(m_Local.path()).mkpath(QStringLiteral("Scheme")));
        QFile ini(m_Local.filePath(QStringLiteral("printer-settings.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\r\nLocalPorts=_USB\r\nDefaultScheme=Scheme\\RV-218_Settings.Dat\r\n");
        ini.close();
        ASSERT_TRUE(QFile::copy(testsupport::sourcePath(QStringLiteral("resources/Scheme/RV-218_Settings.Dat")),
                                m_Local.filePath(QStringLiteral("Scheme/RV-218_Settings.Dat"))));
        ProgramFiles::SetProgramPathForTests(m_Local.filePath(QStringLiteral("printer-settings")));
    }

    bool Written() const
    {
        // The enter frame opens every write of a setting.
        for (const QByteArray &bytes : m_Printer.Received())
            if (bytes.contains(QByteArray::fromHex("1B1D1E0501")))
                return true;
        return false;
    }

    QString m_Queue;
    QStringList m_Boxes;
    TEmulatedQueue m_Printer;
    QTemporaryDir m_Local;
};

TEST_F(ModelGuardGui, RV218LocalSchemeOnAnIJ700QueueWritesNothingAndSaysWhy)
{
    QString why;
    if (!m_Printer.StartModel(m_Queue, QStringLiteral("IJ-700"), SampleScheme(QStringLiteral("IJ-700")),
                              QStringLiteral("Quillory IJ-700"), {}, why))
        GTEST_SKIP() << why.toStdString();
    UseLocalRv218Scheme();
    LoadScheme(SampleScheme(QStringLiteral("IJ-700")));   // start-up's: the queue's own
    ResetState(m_Queue, 100);

    AnswerBoxes(MessageBox::No);
    {
        TfrmMainView2 view;
        EXPECT_TRUE(view.CreateFailed());
    }
    ASSERT_EQ(m_Boxes.size(), 1);
    EXPECT_TRUE(m_Boxes[0].contains(QStringLiteral("is the model IJ-700")) && m_Boxes[0].contains(QStringLiteral("for the RV-218")))
        << qPrintable(m_Boxes[0]);
    EXPECT_TRUE(m_Boxes[0].contains(QStringLiteral("Nothing was written"))) << qPrintable(m_Boxes[0]);
    EXPECT_TRUE(m_Boxes[0].contains(QStringLiteral("Open the settings of the IJ-700 instead?")));
    EXPECT_TRUE(m_Printer.Received().isEmpty());

    // Taking the offer: the IJ-700's own settings, without the local ports.
    AnswerBoxes(MessageBox::Yes);
    {
        TfrmMainView2 view;
        ASSERT_FALSE(view.CreateFailed());
        EXPECT_EQ(g_SchemeOptions->GlobalInfos().PrinterName, QStringLiteral("Quillory IJ-700"));
        EXPECT_EQ(g_strSchemeFile, SampleScheme(QStringLiteral("IJ-700")));
        EXPECT_FALSE(view.cbbPrinterPort->isVisibleTo(&view));
    }
    EXPECT_FALSE(Written());
}

TEST_F(ModelGuardGui, RawQueueOnAnEmulatedIJ700OpensTheIJ700MainView)
{
    QString why;
    if (!m_Printer.StartModel(m_Queue, QStringLiteral("IJ-700"), SampleScheme(QStringLiteral("IJ-700")),
                              QString(), {}, why))
        GTEST_SKIP() << why.toStdString();
    TStartup startup(ProductionStartupServices());
    AnswerBoxes(MessageBox::No);
    ASSERT_EQ(startup.RunCommonSteps({m_Queue, QStringLiteral("0")}), TStartup::TOutcome::RunMode)
        << qPrintable(m_Boxes.join('\n'));
    EXPECT_TRUE(m_Boxes.isEmpty()) << qPrintable(m_Boxes.join('\n'));
    EXPECT_EQ(g_strSchemeFile, SampleScheme(QStringLiteral("IJ-700")));
    g_byPage = PageCode::Base;
    TfrmMainView2 view;
    ASSERT_FALSE(view.CreateFailed());
    EXPECT_EQ(g_SchemeOptions->GlobalInfos().PrinterName, QStringLiteral("Quillory IJ-700"));
    const int items = g_SchemeOptions->GetItemLength(PageCode::Base);
    ASSERT_GT(items, 0);
    EXPECT_TRUE(view.SlotButton(1)->isVisibleTo(&view));
    // The IJ-700's page was read from the printer: one page get of its items.
    bool pageRead = false;
    for (const QByteArray &bytes : m_Printer.Received())
        pageRead = pageRead || (bytes.startsWith(QByteArray::fromHex("1B1D1E0503")) && uint8_t(bytes.at(5)) == qMin(items, 15));
    EXPECT_TRUE(pageRead);
}

TEST_F(ModelGuardGui, RawQueueWhosePrinterNamesNoModelEndsWithOnePlainError)
{
    QString why;
    if (!m_Printer.StartModel(m_Queue, QStringLiteral("IJ-700"), SampleScheme(QStringLiteral("IJ-700")),
                              QString(), {QStringLiteral("--device-id"), QStringLiteral("MFG:Other;CMD:ESC/P;")},
                              why))
        GTEST_SKIP() << why.toStdString();
    TStartup startup(ProductionStartupServices());
    AnswerBoxes(MessageBox::No);
    EXPECT_EQ(startup.RunCommonSteps({m_Queue, QStringLiteral("0")}), TStartup::TOutcome::EndProcess);
    ASSERT_EQ(m_Boxes.size(), 1) << qPrintable(m_Boxes.join('\n'));
    EXPECT_TRUE(m_Boxes[0].contains(m_Queue) && m_Boxes[0].contains(QStringLiteral("Installed models: IJ-520")))
        << qPrintable(m_Boxes[0]);
    EXPECT_TRUE(m_Printer.Received().isEmpty());
}

} // namespace
