// SPDX-License-Identifier: Apache-2.0
// The item dialog as the maintenance guide, offscreen on a spooler double
// and a scripted driver: the steps of a change guide, the first Start's
// command, the one-step box guide, the serial rule at the last step, and a
// cleaning that waits (fake clock) with the dialog held still.

#include "UiTestSupport.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "functions/FunctionTexts.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/FakeClock.h"
#include "ui/main/ButtonFit.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/EndOnSignal.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/SetItem.h"
#include "ui/main/Waiting.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

const QString kPrinter = QStringLiteral("IJ700");
const QString kNetworkPort = QStringLiteral("socket://127.0.0.1:9100");

QByteArray Bytes(const char *compactHex)
{
    return QByteArray::fromHex(compactHex);
}

// The visible waiting window, if any.
TfrmWaiting *VisibleWaiting()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *waiting = qobject_cast<TfrmWaiting *>(top);
        if (waiting && waiting->isVisible())
            return waiting;
    }
    return nullptr;
}

class MaintenanceGuideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeStringsOnce();
        m_Spooler.AddPrinter(kPrinter, kNetworkPort);
    }

    // A dialog on a maintenance item of a printer whose model code is `model`.
    std::unique_ptr<TfrmSetItem> Show(const QString &name, const QString &icon,
                                      const QString &model = QStringLiteral("K5G1"))
    {
        TItemSpec item;
        item.Name = name;
        item.Icon = icon;
        item.Title = name;
        item.Rule = QStringLiteral("0=Start");
        const QString text = GlobalSection(QStringLiteral("SettingCommand=") + model) + PageEntries()
                             + ItemList(QStringLiteral("MaintenanceSection"),
                                        QStringLiteral("MaintenanceItem%.2d"), {item});
        m_Scheme = std::make_unique<TSchemeFile>(text);
        LoadScheme(m_Scheme->Path());
        ResetState(kPrinter, 100);
        g_byPage = 99;
        auto dialog = std::make_unique<TfrmSetItem>();
        dialog->show();
        return dialog;
    }

    TFakeSpooler m_Spooler;
    TScriptedDriver m_Driver;
    TMessageRecorder m_Boxes;
    TFakeClockScope m_Clock;
    std::unique_ptr<TSchemeFile> m_Scheme;
};

TEST_F(MaintenanceGuideTest, HeadGuideStartsThenStepsForwardAndBack)
{
    auto dialog = Show("Ink_Changehead", "Ink_Changehead");
    EXPECT_EQ(DesktopLook::WithoutMnemonic(dialog->btnNext->text()), g_GlobalString.btnInkset);
    EXPECT_FALSE(dialog->btnInkset->isEnabled());
    EXPECT_FALSE(dialog->btnBack->isEnabled());

    dialog->btnNextClick();   // Start
    EXPECT_EQ(m_Driver.Requests, QList<QByteArray>{Bytes("1B1D1E1113001B1D1F1B1D1E10031B1D1F")});
    EXPECT_EQ(DesktopLook::WithoutMnemonic(dialog->btnNext->text()), g_GlobalString.Next);
    EXPECT_EQ(dialog->m_count, 1);
    EXPECT_EQ(dialog->lblInfo->text(), g_GlobalString.Step1);

    for (int i = 0; i < 4; ++i)
        dialog->btnNextClick();
    EXPECT_EQ(dialog->m_count, 5);
    EXPECT_EQ(dialog->lblInfo->text(), g_GlobalString.Step5);
    EXPECT_TRUE(dialog->btnInkset->isEnabled());   // OK at the last step
    EXPECT_FALSE(dialog->btnNext->isEnabled());
    EXPECT_EQ(m_Driver.Requests.size(), 1);          // later steps send nothing

    dialog->btnBackClick();
    EXPECT_EQ(dialog->m_count, 4);
    EXPECT_FALSE(dialog->btnInkset->isEnabled());
    EXPECT_TRUE(dialog->btnNext->isEnabled());
    EXPECT_TRUE(dialog->btnBack->isEnabled());
    for (int i = 0; i < 3; ++i)
        dialog->btnBackClick();
    EXPECT_EQ(dialog->m_count, 1);
    EXPECT_FALSE(dialog->btnBack->isEnabled());
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty());
}

TEST_F(MaintenanceGuideTest, OneStepBoxGuideOffersOkAtTheFirstStart)
{
    auto dialog = Show("Ink_ChangeboxA", "Ink_Changebox");
    dialog->btnNextClick();
    EXPECT_EQ(m_Driver.Requests, QList<QByteArray>{Bytes("1B1D1E10051B1D1F")});
    EXPECT_EQ(dialog->m_count, 1);
    EXPECT_EQ(dialog->lblInfo->text(), g_GlobalString.A4Step5);
    EXPECT_TRUE(dialog->btnInkset->isEnabled());
    EXPECT_FALSE(dialog->btnNext->isEnabled());

    // OK: the final command, a wait of every pass (no status on this port),
    // then "Finish." and the dialog closes.
    dialog->btnInksetClick();
    ASSERT_EQ(m_Driver.Requests.size(), 2);
    EXPECT_EQ(m_Driver.Requests.at(1), Bytes("1B1D1E10071B1D1F"));
    EXPECT_EQ(m_Boxes.Texts(), QStringList({g_GlobalString.StarorCancel, g_GlobalString.InkFinish}));
    EXPECT_FALSE(dialog->isVisible());
}

// ChangeheadB needs a head serial at its last step; K5G1 never asks for one.
TEST_F(MaintenanceGuideTest, LastStepWithoutSerialClosesTheGuide)
{
    auto dialog = Show("Ink_ChangeheadB", "Ink_Changehead");
    for (int i = 0; i < 9; ++i)
        dialog->btnNextClick();
    EXPECT_EQ(dialog->m_count, 9);
    EXPECT_TRUE(dialog->isVisible());
    dialog->btnNextClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.HeadSNError});
    EXPECT_FALSE(dialog->btnInkset->isEnabled());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MaintenanceGuideTest, CancelOfAHeadChangeSendsItsCancelCommand)
{
    auto dialog = Show("Ink_Changehead", "Ink_Changehead");
    dialog->btnCancelClick();
    EXPECT_EQ(m_Driver.Requests, QList<QByteArray>{Bytes("1B1D1E10081B1D1F1B1D1E1113011B1D1F")});
    EXPECT_FALSE(dialog->isVisible());
}

// Every way out of a started head or ink-box change leaves the printer as
// found: the change's cancel command is sent and the dialog closes.
TEST_F(MaintenanceGuideTest, EveryWayOutOfAStartedChangeSendsItsCancel)
{
    struct TWay
    {
        const char *Name;
        std::function<void(TfrmSetItem &)> Leave;
    };
    const TWay ways[] = {
        {"Cancel button", [](TfrmSetItem &dialog) { dialog.btnCancel->click(); }},
        {"Escape", [](TfrmSetItem &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"window close button", [](TfrmSetItem &dialog) { dialog.close(); }},
        {"SIGTERM", [](TfrmSetItem &dialog) {
             int status = 0;
             EndProgram(SIGTERM, [&](int code) { status = code; });
             EXPECT_TRUE(QTest::qWaitFor([&] { return status != 0; }, 5000));
             EXPECT_EQ(status, 128 + SIGTERM);
             EXPECT_FALSE(ProgramEnding());
             (void)dialog;
         }},
    };
    struct TChange
    {
        const char *Name;
        const char *Icon;
        QByteArray Cancel;
    };
    const TChange changes[] = {
        {"Ink_Changehead", "Ink_Changehead", Bytes("1B1D1E10081B1D1F1B1D1E1113011B1D1F")},
        {"Ink_ChangeboxB", "Ink_Changebox", Bytes("1B1D1E10081B1D1F")},
    };
    for (const TChange &change : changes) {
        for (const TWay &way : ways) {
            SCOPED_TRACE(std::string(change.Name) + ", " + way.Name);
            auto dialog = Show(change.Name, change.Icon);
            dialog->btnNextClick();   // Start: the printer is in change mode now
            m_Driver.Requests.clear();
            way.Leave(*dialog);
            QCoreApplication::processEvents();
            EXPECT_EQ(m_Driver.Requests, QList<QByteArray>{change.Cancel});
            EXPECT_FALSE(dialog->isVisible());
        }
    }
}

// A close asked for while the final step's wait runs is carried out when
// the wait ends, and not as a second Cancel.
TEST_F(MaintenanceGuideTest, CloseDuringTheWaitIsCarriedOutAfterIt)
{
    auto dialog = Show("Ink_ChangeboxA", "Ink_Changebox");
    dialog->btnNextClick();
    m_Driver.Requests.clear();
    bool asked = false;
    m_Clock.clock().SetOnAdvance([&](uint64_t) {
        if (!asked && VisibleWaiting()) {
            asked = true;
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            dialog->close();
        }
    });
    dialog->btnInksetClick();
    m_Clock.clock().SetOnAdvance({});
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_EQ(m_Driver.Requests, QList<QByteArray>{Bytes("1B1D1E10071B1D1F")});
    EXPECT_FALSE(dialog->isVisible());
}

// Bearing cleaning and the nozzle check end with a message like every
// other action; the nozzle check's pauses of seconds run with the waiting
// window up, saying that the printer works.
TEST_F(MaintenanceGuideTest, BearingCleaningAndNozzleCheckEndWithAMessage)
{
    {
        auto dialog = Show("Ink_Bearing_Clean", "Ink_Bearing_Clean");
        dialog->btnInksetClick();
        EXPECT_EQ(m_Boxes.Texts(), QStringList({g_GlobalString.BearingClean, FunctionTexts::BearingCleanStarted()}));
    }
    m_Boxes.Clear();
    m_Spooler.AcceptRawJobs = true;
    auto dialog = Show("Ink_HolecheckK1A1", "Ink_Holecheck", QStringLiteral("K1A1"));
    int advances = 0;
    int withWindow = 0;
    m_Clock.clock().SetOnAdvance([&](uint64_t) {
        ++advances;
        TfrmWaiting *waiting = VisibleWaiting();
        if (waiting && waiting->lblWaiting->text() == g_GlobalString.WaitingForPrinterWork)
            ++withWindow;
    });
    dialog->btnInksetClick();
    m_Clock.clock().SetOnAdvance({});
    EXPECT_EQ(m_Spooler.RawJobs, 1);
    EXPECT_EQ(advances, 2);   // 8 s after the job, 5 s after the command
    EXPECT_EQ(withWindow, 2);
    EXPECT_EQ(m_Boxes.Texts(), QStringList({g_GlobalString.Holecheck, FunctionTexts::NozzleCheckPrinted()}));
    EXPECT_EQ(VisibleWaiting(), nullptr);
}

// Buttons are as wide as their captions: the Japanese "クリーニング" is not
// cut on the Clean button, nor "キャンセル" in the guide's row, and the row
// stays inside the window without overlaps.
TEST_F(MaintenanceGuideTest, ButtonsFitTheirJapaneseCaptions)
{
    const TGlobalString saved = g_GlobalString;
    QFile resource(QStringLiteral(":/RESSTRING"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    g_GlobalString = BuildGlobalStrings(plJP, resource.readAll());
    {
        auto check = Show("Ink_HolecheckK4F1", "Ink_Holecheck");
        EXPECT_EQ(DesktopLook::WithoutMnemonic(check->btnClean->text()), QStringLiteral("クリーニング"));
        EXPECT_GE(check->btnClean->width(), ButtonFit::NeededWidth(check->btnClean));
        EXPECT_GT(ButtonFit::NeededWidth(check->btnClean), 65);
        EXPECT_LE(check->btnClean->geometry().right(), check->width() - 1);
        auto guide = Show("Ink_Changehead", "Ink_Changehead");
        QPushButton *previous = nullptr;
        for (QPushButton *button : {guide->btnBack, guide->btnNext, guide->btnInkset, guide->btnCancel}) {
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_TRUE(button->isVisibleTo(guide.get()));
            EXPECT_GE(button->width(), ButtonFit::NeededWidth(button));
            EXPECT_LE(button->geometry().right(), guide->width() - 1);
            if (previous)
                EXPECT_GT(button->x(), previous->geometry().right());
            previous = button;
        }
    }
    g_GlobalString = saved;
}

TEST_F(MaintenanceGuideTest, CleaningWaitShowsSecondsAndHoldsTheDialog)
{
    auto dialog = Show("Ink_Clean", "Ink_Clean");
    m_Driver.HasTimeData = true;
    const QString first = QStringLiteral("2017/08/09 10:10:33 0");
    m_Driver.TimeData = QByteArray(reinterpret_cast<const char *>(first.utf16()), 42);

    QStringList shown;
    QStringList texts;
    bool held = true;
    TfrmSetItem *window = dialog.get();
    m_Clock.clock().SetOnAdvance([&](uint64_t) {
        TfrmWaiting *waiting = VisibleWaiting();
        texts.append(waiting ? waiting->lblWaiting->text() : QString());
        if (waiting && waiting->lblElapsed->isVisible())
            shown.append(waiting->lblElapsed->text());
        held = held && TExchangeGuard::IsBusy(window);
    });
    dialog->btnInksetClick();
    m_Clock.clock().SetOnAdvance({});

    EXPECT_EQ(m_Driver.Requests, QList<QByteArray>{Bytes("1B1D1E10011B1D1F")});
    EXPECT_TRUE(held);
    // From the opening second on, the window says that the printer works
    // (a cleaning is not a read).
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.count(g_GlobalString.WaitingForPrinterWork), texts.size());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.contains("00:04"));
    EXPECT_TRUE(shown.contains("15:04"));   // 901 passes on a port without status
    EXPECT_EQ(m_Boxes.Texts(), QStringList{QStringLiteral("Clean Finish.")});
    const QString record = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(m_Driver.TimeData.constData()), m_Driver.TimeData.size() / 2);
    EXPECT_EQ(record, QStringLiteral("2017/08/09 10:10:33 1"));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MaintenanceGuideTest, QueuedJobRefusesTheActionAndKeepsTheDialog)
{
    m_Spooler.AddPrinter(kPrinter, kNetworkPort, false, 1);
    auto dialog = Show("Ink_Clean", "Ink_Clean");
    dialog->btnInksetClick();
    EXPECT_TRUE(m_Driver.Requests.isEmpty());
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.mPrintQueue});
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
