// SPDX-License-Identifier: Apache-2.0
// The main view and the item dialog against an emulated RV-218 behind a
// queue of the private CUPS server: values read over USB, a value written
// through the driver data channel, a 24-bit mask, a busy printer.


#include "EmulatorGuiFixture.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "platform/SingleInstance.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/TestEnvironment.h"
#include "ui/main/MainView2.h"
#include "ui/main/MainViewGeometry.h"
#include "ui/main/RuleTitleList.h"
#include "ui/main/SetItem.h"

#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace uitest;

namespace {
using EmulatorGuiTest = EmulatorGuiFixture;
} // namespace

TEST_F(EmulatorGuiTest, MainViewShowsTheValuesThePrinterHolds)
{
    // The program asks for item 2 under an id the printer does not know.
    START_OR_SKIP({}, [](QString &text) {
        const int section = text.indexOf(QStringLiteral("[BaseItem02]"));
        const int at = text.indexOf(QStringLiteral("GetInstruction="), section);
        text.replace(at, QStringLiteral("GetInstruction=51").size(), QStringLiteral("GetInstruction=7E"));
    });
    g_byPage = 100;
    TfrmMainView2 view;
    ASSERT_FALSE(view.CreateFailed());
    EXPECT_FALSE(m_Boxes.Shown(g_GlobalString.ReadTimeout));
    EXPECT_EQ(view.SlotValue(1)->text(), g_GlobalString.CurrentValue + QStringLiteral("1/6 inch"));
    const int n = g_SchemeOptions->GetItemLength(100);
    ASSERT_GE(n, 10);
    for (int i = 0; i < qMin(n, 15); ++i) {
        TSettingItem item;
        g_SchemeOptions->GetItem(100, i, item);
        if (i == 1) {
            EXPECT_EQ(item.ValueCurrent, kNotReadMarker);
            EXPECT_TRUE(view.SlotValue(i + 1)->text().isEmpty());
            continue;
        }
        const QString title = g_SchemeOptions->GetTitleFromValue(100, i, item.ValueCurrent);
        EXPECT_FALSE(title.isEmpty()) << i;
        EXPECT_EQ(view.SlotValue(i + 1)->text(),
                  MainViewGeometry::ValueCaption(title, g_GlobalString.CurrentValue))
            << i;
    }
    // One page get for all items, in list order.
    const QByteArrayList received = m_Printer.Received();
    ASSERT_FALSE(received.isEmpty());
    EXPECT_TRUE(received.last().startsWith(Frame("1B1D1E0503")));
    EXPECT_EQ(uint8_t(received.last().at(5)), n);
}

TEST_F(EmulatorGuiTest, SetWritesTheChosenValueAndReadsItBack)
{
    START_OR_SKIP();
    // Base item 4, print speed: High speed, Normal (the printer's value), Quiet.
    TSettingItem item;
    g_SchemeOptions->GetItem(100, 4, item);
    ASSERT_EQ(item.RuleValues.RuleTitle.size(), 3);
    auto dialog = OpenItem(100, 4);
    EXPECT_EQ(dialog->RadioIndex(), 1);
    dialog->rg1Buttons->button(2)->click();
    dialog->btnSetClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterSuccessI});
    EXPECT_FALSE(dialog->isVisible());
    const QByteArray expected = Frame("1B1D1E05011B1D1F") + QByteArray::fromHex(item.SetInstruction.toLatin1())
        + char(item.RuleValues.RuleValue.at(2)) + Frame("1B1D1F 1B1D1E05021B1D1F");
    EXPECT_TRUE(m_Printer.Received().contains(expected));

    m_Boxes.Clear();
    auto again = OpenItem(100, 4);
    EXPECT_EQ(again->RadioIndex(), 2);
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty());
}

TEST_F(EmulatorGuiTest, MaskRowsZeroAndTwentyThreeAreSentAs800001)
{
    START_OR_SKIP();
    auto dialog = OpenItem(0, 2);
    ASSERT_EQ(dialog->lst2->count(), 24);
    ASSERT_EQ(dialog->lst2->selectionMode(), QAbstractItemView::MultiSelection);
    // The printer holds its default FC 00 00: rows 0 to 5.
    EXPECT_EQ(dialog->ValueIndex(), 0xFC0000);
    EXPECT_EQ(dialog->lst2->selectedRows().size(), 6);
    dialog->lst2->clearSelection();
    dialog->lst2->setRowSelected(0, true);
    dialog->lst2->setRowSelected(23, true);
    EXPECT_EQ(dialog->ValueIndex(), 0x800001);
    dialog->btnSetClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterSuccessI});
    EXPECT_TRUE(m_Printer.Received().contains(
        Frame("1B1D1E05011B1D1F 1B1D1E0362 800001 1B1D1F 1B1D1E05021B1D1F")));
}

TEST_F(EmulatorGuiTest, BusyPrinterKeepsTheDialogOpenOnCancel)
{
    START_OR_SKIP({QStringLiteral("--fault"), QStringLiteral("busy")});
    auto dialog = OpenItem(100, 4);
    m_Boxes.Clear();
    dialog->btnCancelClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.WaitingForPrinterWork});
    EXPECT_EQ(m_Boxes.Boxes.value(0).IconKind, MessageBox::Icon::Error);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(EmulatorGuiTest, SecondStartEndsWhileAMainViewIsOpen)
{
    START_OR_SKIP();
    // The program started on the queue finds the test's RV-218 scheme as
    // the installed driver's.
    const QString drivers = m_Printer.Folder() + QStringLiteral("/drivers");
    ASSERT_TRUE(QDir().mkpath(drivers + QStringLiteral("/3")));
    ASSERT_TRUE(QFile::copy(m_Printer.Folder() + QStringLiteral("/program.Dat"),
                            drivers + QStringLiteral("/3/RV-218_Settings.Dat")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PRINTER_SETTINGS_DRIVER_DIR"), drivers);
    const QString program = testsupport::binPath(QStringLiteral("printer-settings"));
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {m_Queue});
    ASSERT_TRUE(first.waitForStarted());
    // The main view holds the lock once it exists.
    for (int i = 0; i < 200 && !TSingleInstance::AnotherMainViewRuns(); ++i)
        first.waitForFinished(100);
    ASSERT_TRUE(TSingleInstance::AnotherMainViewRuns());
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {m_Queue});
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(second.readAllStandardError()),
              QStringLiteral("printer-settings: the main view of %1 is open already: brought it to "
                             "the front.\n").arg(m_Queue));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    first.waitForFinished(5000);
}

// The second start reaches the running main view over the single-instance
// channel: the view comes back from the task bar, for its own queue or
// another one (only one main view runs at a time), and no second window
// system connection is needed for it.
TEST_F(EmulatorGuiTest, SecondStartBringsTheOpenMainViewToTheFront)
{
    START_OR_SKIP();
    g_byPage = 100;
    TfrmMainView2 view;
    ASSERT_FALSE(view.CreateFailed());
    view.show();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const struct
    {
        QString Queue;
        QString Said;
    } cases[] = {
        {m_Queue, QStringLiteral("the main view of %1 is open already: brought it to the front.\n")
                      .arg(m_Queue)},
        {QStringLiteral("other-queue"),
         QStringLiteral("the main view of %1 is open already: brought it to the front; close it "
                        "to open other-queue.\n").arg(m_Queue)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.Queue));
        view.showMinimized();
        ASSERT_TRUE(view.isMinimized());
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(testsupport::binPath(QStringLiteral("printer-settings")), {c.Queue});
        // The view answers from this event loop.
        QElapsedTimer timer;
        timer.start();
        while (second.state() != QProcess::NotRunning && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            second.waitForFinished(20);
        }
        ASSERT_EQ(second.state(), QProcess::NotRunning);
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(second.readAllStandardError()), QStringLiteral("printer-settings: ") + c.Said);
        EXPECT_FALSE(view.isMinimized());
    }
}

// Base item 4 (print speed) asked for under an id the printer does not
// know: the printer answers its reads with a reply of no records.
void UnknownSpeedId(QString &text)
{
    const int section = text.indexOf(QStringLiteral("[BaseItem05]"));
    const int at = text.indexOf(QStringLiteral("GetInstruction="), section);
    const int end = text.indexOf(QLatin1Char('\n'), at);
    text.replace(at, end - at, QStringLiteral("GetInstruction=7E\r"));
}

TEST_F(EmulatorGuiTest, ReadBackWithoutTheItemsRecordIsNoConfirmation)
{
    START_OR_SKIP({}, UnknownSpeedId);
    auto dialog = OpenItem(100, 4);
    // Nothing read, nothing shown as the current value.
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.PrinterStatusError});
    EXPECT_EQ(dialog->RadioIndex(), -1);
    m_Boxes.Clear();
    dialog->rg1Buttons->button(2)->click();
    dialog->btnSetClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterTimeout});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->RadioIndex(), 2);
}

TEST_F(EmulatorGuiTest, UnconfirmedSetKeepsShowingTheChosenValue)
{
    // The scheme does not ask for a confirming read; the printer is silent.
    START_OR_SKIP({QStringLiteral("--fault"), QStringLiteral("no-reply")}, [](QString &text) {
        text.replace(QStringLiteral("AffirmReadDisable=0"), QStringLiteral("AffirmReadDisable=1"));
    });
    auto dialog = OpenItem(100, 4);
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty());
    EXPECT_EQ(dialog->RadioIndex(), -1);
    dialog->rg1Buttons->button(2)->click();
    dialog->btnSetClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterSuccessI});
    EXPECT_EQ(dialog->RadioIndex(), 2);   // the user's choice, not a value never read
}

TEST_F(EmulatorGuiTest, PageReplyWithoutRecordsShowsNoValues)
{
    // The printer answers 1B 1D 1E 05 03 0C only.
    START_OR_SKIP({QStringLiteral("--fault"), QStringLiteral("truncate=6")});
    g_byPage = 100;
    TfrmMainView2 view;
    // The warning appears over the view once the view is on the screen.
    EXPECT_TRUE(m_Boxes.Texts().isEmpty());
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.ReadTimeout});
    const int n = g_SchemeOptions->GetItemLength(100);
    ASSERT_GE(n, 10);
    for (int i = 0; i < qMin(n, 15); ++i) {
        TSettingItem item;
        g_SchemeOptions->GetItem(100, i, item);
        EXPECT_EQ(item.ValueCurrent, kNotReadMarker) << i;
        EXPECT_TRUE(view.SlotValue(i + 1)->text().isEmpty()) << i;
    }
}
