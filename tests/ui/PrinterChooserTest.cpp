// The printer chooser shown when the program starts without a printer:
// queues whose model has a scheme first, make and model beside them, and
// the chosen queue handed back.

#include "ui/main/PrinterChooser.h"

#include "base/GlobalString.h"
#include "platform/Spooler.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Lists fixed queues; their schemes live in the sample driver folder.
class TListingSpooler : public ISpooler
{
public:
    TListingSpooler() { SetSpooler(this); }
    ~TListingSpooler() override { SetSpooler(nullptr); }
    bool PrinterExists(const QString &) override { return false; }
    bool GetPrinterInfo(const QString &, TPrinterInfo &) override { return false; }
    int ActiveJobCount(const QString &, int) override { return 0; }
    bool SendRawJob(const QString &, const QString &, const QByteArray &) override { return false; }
    QString DriverDirectory() override { return testsupport::sourcePath("resources/drivers"); }
    QVector<TQueueInfo> ListPrinters() override { return Queues; }

    QVector<TQueueInfo> Queues;
};

TQueueInfo Queue(const char *name, const char *makeAndModel)
{
    TQueueInfo queue;
    queue.Name = QString::fromUtf8(name);
    queue.Info.DriverName = QString::fromUtf8(makeAndModel);
    queue.Info.PortName = QStringLiteral("vusb://Quillory/x?serial=") + queue.Name;
    return queue;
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
    void SetUp() override { InitializeGlobalStrings(); }
    TListingSpooler m_Spooler;
};

} // namespace

TEST_F(PrinterChooser, QueuesWithASchemeComeFirst)
{
    m_Spooler.Queues = {Queue("office-laser", "Generic PCL Laser"), Queue("Counter", "Quillory RV-218"),
                        Queue("back-room", "Quillory IJ-700"), Queue("Annex", "Quillory RV-999")};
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
    m_Spooler.Queues = {Queue("Counter", "Quillory RV-218"), Queue("back-room", "Quillory IJ-700")};
    TfrmPrinterChooser chooser;
    chooser.show();
    chooser.lstQueues->setCurrentItem(chooser.lstQueues->topLevelItem(1));
    QTest::mouseClick(chooser.btnOpen, Qt::LeftButton);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.ChosenQueue(), "Counter");
}

TEST_F(PrinterChooser, DoubleClickOpensCancelDoesNot)
{
    m_Spooler.Queues = {Queue("Counter", "Quillory RV-218")};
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
    m_Spooler.Queues = {Queue("Counter", "Quillory RV-218")};
    QTest::mouseClick(chooser.btnRefresh, Qt::LeftButton);
    EXPECT_EQ(Column(chooser.lstQueues, 0), QStringList({"Counter"}));
    EXPECT_TRUE(chooser.lblEmpty->isHidden());
    EXPECT_TRUE(chooser.btnOpen->isEnabled());
}
