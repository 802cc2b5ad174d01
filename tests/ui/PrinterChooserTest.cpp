// SPDX-License-Identifier: Apache-2.0
// The printer chooser shown when the program starts without a printer:
// queues whose model has a scheme first, make and model, state and ink
// beside them, the chosen queue handed back; attached printers without a
// queue and what "Add printer" shows for each answer of the spooler.

#include "ui/main/PrinterChooser.h"

#include "base/GlobalString.h"
#include "platform/MessageBox.h"
#include "tests/support/TestEnvironment.h"
#include "tests/unit/comm/FakeSpooler.h"
#include "tests/unit/comm/ScriptedVusbDevice.h"

#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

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
        // Attached printers are looked for in a folder of the test's own.
        qputenv("PRINTER_SETTINGS_VUSB_DIR", m_Devices.path().toLocal8Bit());
        // A refused "Add printer" must not reach a real cups-pk-helper.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket");
    }
    void TearDown() override
    {
        m_Printers.clear();
        MessageBox::SetInterceptor({});
        qunsetenv("PRINTER_SETTINGS_VUSB_DIR");
    }

    // A virtual USB printer with that device ID; its port name.
    QString Attach(const QByteArray &deviceId)
    {
        const QString socket = m_Devices.filePath(QStringLiteral("printer%1").arg(m_Printers.size()));
        m_Printers.push_back(std::make_unique<TScriptedVusbDevice>(socket, deviceId));
        EXPECT_TRUE(m_Printers.back()->IsListening());
        const QString serial = QString::fromLatin1(deviceId).section(QStringLiteral("SN:"), 1).section(';', 0, 0);
        const QString model = QString::fromLatin1(deviceId).section(QStringLiteral("MDL:"), 1).section(';', 0, 0);
        return QStringLiteral("vusb://Quillory/%1?serial=%2").arg(model, serial);
    }

    // Message boxes are recorded and answered with OK.
    void RecordBoxes()
    {
        MessageBox::SetInterceptor([this](const MessageBox::Request &request) {
            m_Boxes.append(request.Text);
            return int(MessageBox::Ok);
        });
    }

    TFakeSpooler m_Spooler;
    QTemporaryDir m_Devices;
    std::vector<std::unique_ptr<TScriptedVusbDevice>> m_Printers;
    QStringList m_Boxes;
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
    EXPECT_TRUE(chooser.lblAttached->isHidden());
    EXPECT_TRUE(chooser.btnOpen->isEnabled());
}

// State, state reasons and ink levels as CUPS keeps them, in words.
TEST_F(PrinterChooser, QueuesShowTheirStateAndInkLevels)
{
    struct TCase
    {
        const char *Queue;
        TQueueState State;
        QStringList Reasons;
        bool Accepting;
        QVector<TMarkerLevel> Markers;
        const char *StateText;
        const char *InkText;
        const char *StateMessage = "";
    };
    const TCase cases[] = {
        {"a-idle", TQueueState::Idle, {}, true, {{"Black", "#000000", 80}, {"Red", "#FF0000", 35}}, "Idle",
         "Black 80 %, Red 35 %"},
        {"b-printing", TQueueState::Printing, {}, true, {}, "Printing", ""},
        {"c-stopped", TQueueState::Stopped, {"paused"}, true, {}, "Stopped", ""},
        {"d-offline", TQueueState::Idle, {"offline-report"}, true, {}, "Idle \u2013 off line", ""},
        {"e-low", TQueueState::Idle, {"marker-supply-low-warning", "media-jam-error"}, false,
         {{"Black", "#000000", 5}, {"Red", "#FF0000", -1}},
         "Idle \u2013 ink low, media-jam, not accepting jobs", "Black 5 %, Red ?"},
        {"f-unknown", TQueueState::Unknown, {"marker-supply-empty-error"}, true, {{"Cyan", "#00FFFF", 0}},
         "ink empty", "Cyan 0 %"},
        // A stopped queue says why; the message of a queue that runs is
        // only the last job's.
        {"g-stopped-why", TQueueState::Stopped, {"paused"}, true, {},
         "Stopped \u2013 Printer stopped due to backend errors", "", "Printer stopped due to backend errors"},
        {"h-idle-message", TQueueState::Idle, {}, true, {}, "Idle", "", "Ready to print"},
    };
    for (const TCase &c : cases) {
        AddQueue(m_Spooler, c.Queue, "Quillory IJ-700");
        TQueueInfo &queue = m_Spooler.m_queueStates[QString::fromUtf8(c.Queue)];
        queue.State = c.State;
        queue.StateReasons = c.Reasons;
        queue.AcceptingJobs = c.Accepting;
        queue.Markers = c.Markers;
        queue.StateMessage = QString::fromUtf8(c.StateMessage);
    }
    TfrmPrinterChooser chooser;
    ASSERT_EQ(chooser.lstQueues->topLevelItemCount(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QTreeWidgetItem *row = chooser.lstQueues->topLevelItem(i);
        EXPECT_EQ(row->text(TfrmPrinterChooser::colPrinter), cases[i].Queue);
        EXPECT_EQ(row->text(TfrmPrinterChooser::colModel), "Quillory IJ-700");
        EXPECT_EQ(row->text(TfrmPrinterChooser::colState), QString::fromUtf8(cases[i].StateText)) << cases[i].Queue;
        EXPECT_EQ(row->text(TfrmPrinterChooser::colInk), cases[i].InkText) << cases[i].Queue;
    }
}

// Only printers of an installed model without a queue on their port get a
// row of their own; it cannot be opened, only added.
// Refresh asks for ink levels where they are missing or older than the
// list, on queues whose PPD offers ReportLevels and that can take a job; it
// lists again until the levels came.
TEST_F(PrinterChooser, RefreshAsksForMissingAndOldInkLevels)
{
    struct TCase
    {
        const char *Queue;
        bool ReportsLevels;
        TQueueState State;
        bool HasLevels;
        qint64 Age;   // seconds before the list was filled; negative: after
        bool Asked;
    };
    const TCase cases[] = {
        {"a-fresh", true, TQueueState::Idle, true, -5, false},
        {"b-missing", true, TQueueState::Idle, false, 0, true},
        {"c-old", true, TQueueState::Idle, true, 3600, true},
        {"d-no-ink", false, TQueueState::Idle, false, 0, false},
        {"e-stopped", true, TQueueState::Stopped, false, 0, false},
    };
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const TCase &c : cases) {
        AddQueue(m_Spooler, c.Queue, "Quillory IJ-700");
        TQueueInfo &queue = m_Spooler.m_queueStates[QString::fromUtf8(c.Queue)];
        queue.State = c.State;
        if (c.ReportsLevels)
            queue.Commands = QStringList{"Clean", "PrintSelfTestPage", "ReportLevels"};
        if (c.HasLevels) {
            queue.Markers = {{"Black", "#000000", 50}};
            queue.MarkerChangeTime = now - c.Age;
        }
    }
    TfrmPrinterChooser chooser;
    EXPECT_TRUE(m_Spooler.m_commandJobs.isEmpty()) << "opening the list asks for nothing";
    QTest::mouseClick(chooser.btnRefresh, Qt::LeftButton);
    EXPECT_EQ(m_Spooler.m_commandJobs, QStringList({"b-missing|ReportLevels", "c-old|ReportLevels"}));
    EXPECT_EQ(chooser.AwaitedLevels(), QStringList({"b-missing", "c-old"}));
    // The levels come: the list shows them and stops waiting.
    for (const char *name : {"b-missing", "c-old"}) {
        TQueueInfo &queue = m_Spooler.m_queueStates[QString::fromUtf8(name)];
        queue.Markers = {{"Black", "#000000", 70}};
        queue.MarkerChangeTime = QDateTime::currentSecsSinceEpoch() + 1;
    }
    QTRY_VERIFY_WITH_TIMEOUT(chooser.AwaitedLevels().isEmpty(), 5000);
    EXPECT_EQ(Column(chooser.lstQueues, TfrmPrinterChooser::colInk),
              QStringList({"Black 50 %", "Black 70 %", "Black 70 %", "", ""}));
    // Nothing is old now: a second Refresh asks for nothing more.
    QTest::mouseClick(chooser.btnRefresh, Qt::LeftButton);
    EXPECT_EQ(m_Spooler.m_commandJobs.size(), 2);
}

// A queue whose driver is not ours (raw, generic) but whose attached
// printer reports a supported model is usable and names the PPD it needs.
TEST_F(PrinterChooser, ARawQueueOfASupportedPrinterIsUsableAndNamesThePpd)
{
    const QString port = Attach("MFG:Quillory;CMD:ESC;MDL:IJ-700;SN:RAW1;");
    m_Spooler.AddPrinter(QStringLiteral("raw-counter"), port, QStringLiteral("Local Raw Printer"));
    AddQueue(m_Spooler, "office-laser", "Generic PCL Laser");
    TfrmPrinterChooser chooser;
    ASSERT_EQ(Column(chooser.lstQueues, 0), QStringList({"raw-counter", "office-laser"}));
    const QTreeWidgetItem *raw = chooser.lstQueues->topLevelItem(0);
    EXPECT_EQ(raw->text(TfrmPrinterChooser::colModel),
              "Quillory IJ-700 (maintenance from the desktop needs the PPD quillory-ij-700.ppd)");
    EXPECT_NE(raw->foreground(0).color(), chooser.palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_TRUE(chooser.lstQueues->topLevelItem(1)->text(1).contains("no settings file"));
    // The attached printer has its (raw) queue: no row of its own.
    EXPECT_EQ(chooser.lstQueues->topLevelItemCount(), 2);
}

// At its default size the chooser shows the whole queue name, state and
// ink levels in every language; only the make and model may be elided.
TEST_F(PrinterChooser, InkAndStateFitAtTheDefaultSizeInEveryLanguage)
{
    QFile resource(QStringLiteral(":/RESSTRING"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray table = resource.readAll();
    AddQueue(m_Spooler, "Front-counter-invoices", "Quillory IJ-700 with a rather long driver description");
    TQueueInfo &queue = m_Spooler.m_queueStates[QStringLiteral("Front-counter-invoices")];
    queue.State = TQueueState::Idle;
    queue.StateReasons = QStringList{"marker-supply-low-warning", "offline-report"};
    queue.Markers = {{"Black", "#000000", 100}, {"Red", "#FF0000", 5}};
    const TGlobalString saved = g_GlobalString;
    for (TProgramLanguage language : {plCN, plCHT, plEN, plJP}) {
        SCOPED_TRACE(int(language));
        g_GlobalString = BuildGlobalStrings(language, table);
        TfrmPrinterChooser chooser;
        chooser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
        const QTreeWidgetItem *row = chooser.lstQueues->topLevelItem(0);
        ASSERT_TRUE(row);
        const QFontMetrics metrics(chooser.lstQueues->font());
        for (int column : {TfrmPrinterChooser::colPrinter, TfrmPrinterChooser::colState, TfrmPrinterChooser::colInk}) {
            const QRect cell = chooser.lstQueues->visualItemRect(row);
            const int width = chooser.lstQueues->header()->sectionSize(column);
            EXPECT_GE(width, metrics.horizontalAdvance(row->text(column))) << qPrintable(row->text(column));
            // The column lies within the visible part of the list.
            EXPECT_LE(chooser.lstQueues->header()->sectionViewportPosition(column) + width,
                      chooser.lstQueues->viewport()->width())
                << qPrintable(row->text(column)) << " " << cell.width();
        }
    }
    g_GlobalString = saved;
}

TEST_F(PrinterChooser, AttachedPrintersWithoutAQueueFollowTheQueues)
{
    const QString withQueue = Attach("MFG:Quillory;MDL:RV-218;SN:A1;");
    Attach("MFG:Quillory;MDL:IJ-700;SN:B2;");
    Attach("MFG:Other;MDL:XZ-1;SN:C3;");   // no scheme for the model
    AddQueue(m_Spooler, "Counter", "Quillory RV-218");
    m_Spooler.m_printers["Counter"].PortName = withQueue;
    TfrmPrinterChooser chooser;
    ASSERT_EQ(Column(chooser.lstQueues, TfrmPrinterChooser::colPrinter),
              QStringList({"Counter", "Quillory IJ-700 (serial number B2)"}));
    QTreeWidgetItem *attached = chooser.lstQueues->topLevelItem(1);
    EXPECT_EQ(attached->text(TfrmPrinterChooser::colState), "Attached, not set up yet");
    EXPECT_FALSE(chooser.lblAttached->isHidden());
    EXPECT_EQ(attached->toolTip(TfrmPrinterChooser::colPrinter), "vusb://Quillory/IJ-700?serial=B2");
    EXPECT_TRUE(chooser.btnOpen->isEnabled());
    EXPECT_FALSE(chooser.btnAdd->isEnabled());
    chooser.lstQueues->setCurrentItem(attached);
    EXPECT_FALSE(chooser.btnOpen->isEnabled());
    EXPECT_TRUE(chooser.btnAdd->isEnabled());
    EXPECT_TRUE(chooser.btnAdd->isDefault());
    // Open on it hands back nothing.
    chooser.show();
    QTest::mouseClick(chooser.btnOpen, Qt::LeftButton);
    EXPECT_TRUE(chooser.ChosenQueue().isEmpty());
}

// Every answer of the spooler to "Add printer": a queue only when it was
// confirmed and is then listed; otherwise a box that says what was not done
// and why, and the printer still waits to be added.
TEST_F(PrinterChooser, AddPrinterSaysWhatTheSpoolerAnswered)
{
    struct TCase
    {
        const char *Name;
        bool Driver;
        TSpoolerAnswer Answer;
        bool Listed;
        bool Added;
        const char *Message;
    };
    const TCase cases[] = {
        {"confirmed", true, TSpoolerAnswer::Done, true, true,
         "The queue Quillory_IJ-700 was set up for the Quillory IJ-700."},
        {"not allowed", true, TSpoolerAnswer::NotAllowed, true, false,
         "The Quillory IJ-700 was not added: you may not set up printers on this computer (CUPS: Forbidden)."},
        {"refused", true, TSpoolerAnswer::Refused, true, false,
         "The Quillory IJ-700 was not added: CUPS refused the new queue (Forbidden)."},
        {"no driver", false, TSpoolerAnswer::Done, true, false,
         "The Quillory IJ-700 was not added: CUPS lists no driver (PPD) for this model."},
        {"confirmed, not listed", true, TSpoolerAnswer::Done, false, false,
         "CUPS answered that the queue Quillory_IJ-700 for the Quillory IJ-700 was added, but does not list it."},
    };
    const QString port = Attach("MFG:Quillory;MDL:IJ-700;SN:B2;");
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        m_Spooler.m_printers.clear();
        m_Spooler.m_added.clear();
        m_Boxes.clear();
        RecordBoxes();
        AddQueue(m_Spooler, "Quillory_IJ-700", "Generic PCL Laser");   // the name is taken
        m_Spooler.m_printers["Quillory_IJ-700"].PortName = QStringLiteral("socket://10.0.0.9");
        m_Spooler.m_drivers.clear();
        if (c.Driver)
            m_Spooler.m_drivers.insert(QStringLiteral("Quillory IJ-700"), QStringLiteral("quillory-ij-700.ppd"));
        m_Spooler.m_addAnswer = {c.Answer, QStringLiteral("Forbidden")};
        m_Spooler.m_listAdded = c.Listed;
        TfrmPrinterChooser chooser;
        chooser.show();
        chooser.lstQueues->setCurrentItem(chooser.lstQueues->topLevelItem(1));
        QTest::mouseClick(chooser.btnAdd, Qt::LeftButton);
        if (c.Driver) {
            ASSERT_EQ(m_Spooler.m_added.size(), 1);
            EXPECT_EQ(m_Spooler.m_added[0].Name, "Quillory_IJ-700_2");
            EXPECT_EQ(m_Spooler.m_added[0].DeviceUri, port);
            EXPECT_EQ(m_Spooler.m_added[0].PpdName, "quillory-ij-700.ppd");
        } else {
            EXPECT_TRUE(m_Spooler.m_added.isEmpty());
        }
        const QString expected = QString::fromUtf8(c.Message).replace("Quillory_IJ-700 ", "Quillory_IJ-700_2 ");
        if (c.Added) {
            EXPECT_TRUE(m_Boxes.isEmpty()) << qPrintable(m_Boxes.join('\n'));
            EXPECT_EQ(chooser.lblStatus->text(), expected);
            EXPECT_EQ(chooser.lstQueues->currentItem()->text(TfrmPrinterChooser::colPrinter), "Quillory_IJ-700_2");
            EXPECT_TRUE(chooser.btnOpen->isEnabled());
            EXPECT_EQ(chooser.lstQueues->topLevelItemCount(), 2);   // the printer has its queue now
            EXPECT_TRUE(chooser.lblAttached->isHidden());
        } else {
            ASSERT_EQ(m_Boxes.size(), 1);
            EXPECT_TRUE(m_Boxes[0].startsWith(expected)) << qPrintable(m_Boxes[0]);
            EXPECT_TRUE(chooser.lblStatus->isHidden());
            EXPECT_EQ(Column(chooser.lstQueues, TfrmPrinterChooser::colState).last(), "Attached, not set up yet");
        }
    }
}
