// SPDX-License-Identifier: Apache-2.0
// The printer chooser shown when the program starts without a printer:
// queues whose model has a scheme first, make and model beside them, and
// the chosen queue handed back.

#include "ui/main/PrinterChooser.h"

#include "base/GlobalString.h"
#include "tests/support/TestEnvironment.h"
#include "tests/unit/comm/FakeSpooler.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Queues of the sample models (whose schemes are in the source tree) and
// of other makes.
void AddQueue(TFakeSpooler &spooler, const char *name, const char *makeAndModel)
{
    spooler.AddPrinter(QString::fromUtf8(name), QStringLiteral("vusb://Quillory/x?serial=") + name,
                       QString::fromUtf8(makeAndModel));
}

QStringList Column(const QTreeWidget *list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

class PrinterChooser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGlobalStrings();
        m_Spooler.m_driverDirectory = testsupport::sourcePath("resources/drivers");
    }
    TFakeSpooler m_Spooler;
};

} // namespace

TEST_F(PrinterChooser, QueuesWithASchemeComeFirst)
{
    AddQueue(m_Spooler, "office-laser", "Generic PCL Laser");
    AddQueue(m_Spooler, "Counter", "Quillory RV-218");
    AddQueue(m_Spooler, "back-room", "Quillory IJ-700");
    AddQueue(m_Spooler, "Annex", "Quillory RV-999");
    TfrmPrinterChooser chooser;
    EXPECT_EQ(Column(chooser.lstQueues, 0),
              QStringList({"back-room", "Counter", "Annex", "office-laser"}));
    EXPECT_EQ(chooser.lstQueues->topLevelItem(1)->text(1), "Quillory RV-218");
    // Queues without a scheme stay selectable and say why they are last.
    EXPECT_TRUE(chooser.lstQueues->topLevelItem(2)->text(1).startsWith("Quillory RV-999 ("));
    EXPECT_TRUE(chooser.lstQueues->topLevelItem(3)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(chooser.lblEmpty->isHidden());
    EXPECT_TRUE(chooser.btnOpen->isEnabled());
}

TEST_F(PrinterChooser, OpenHandsBackTheChosenQueue)
{
    AddQueue(m_Spooler, "Counter", "Quillory RV-218");
    AddQueue(m_Spooler, "back-room", "Quillory IJ-700");
    TfrmPrinterChooser chooser;
    chooser.show();
    chooser.lstQueues->setCurrentItem(chooser.lstQueues->topLevelItem(1));
    QTest::mouseClick(chooser.btnOpen, Qt::LeftButton);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.ChosenQueue(), "Counter");
}

TEST_F(PrinterChooser, DoubleClickOpensCancelDoesNot)
{
    AddQueue(m_Spooler, "Counter", "Quillory RV-218");
    {
        TfrmPrinterChooser chooser;
        chooser.show();
        emit chooser.lstQueues->itemDoubleClicked(chooser.lstQueues->topLevelItem(0), 0);
        EXPECT_EQ(chooser.ChosenQueue(), "Counter");
    }
    TfrmPrinterChooser chooser;
    chooser.show();
    QTest::mouseClick(chooser.btnCancel, Qt::LeftButton);
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
    EXPECT_TRUE(chooser.ChosenQueue().isEmpty());
}

TEST_F(PrinterChooser, NoQueuesSaysSoAndRefreshFindsNewOnes)
{
    TfrmPrinterChooser chooser;
    EXPECT_EQ(chooser.lstQueues->topLevelItemCount(), 0);
    EXPECT_FALSE(chooser.lblEmpty->isHidden());
    EXPECT_FALSE(chooser.btnOpen->isEnabled());
    AddQueue(m_Spooler, "Counter", "Quillory RV-218");
    QTest::mouseClick(chooser.btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Column(chooser.lstQueues, 0), QStringList({"Counter"}));
    EXPECT_TRUE(chooser.lblEmpty->isHidden());
    EXPECT_TRUE(chooser.btnOpen->isEnabled());
}
