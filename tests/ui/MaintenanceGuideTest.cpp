// The item dialog as the maintenance guide, offscreen on a spooler double
// and a scripted driver: the steps of a change guide, the first Start's
// command, the one-step box guide, the serial rule at the last step, and a
// cleaning that waits (fake clock) with the dialog held still.

#include "UiTestSupport.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/FakeClock.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/SetItem.h"
#include "ui/main/Waiting.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

const QString kPrinter = QStringLiteral("IJ700");
const QString kNetworkPort = QStringLiteral("socket://127.0.0.1:9100");

QByteArray Bytes(const char *compactHex)
{
    return QByteArray::fromHex(compactHex);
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

TEST_F(MaintenanceGuideTest, CleaningWaitShowsSecondsAndHoldsTheDialog)
{
    auto dialog = Show("Ink_Clean", "Ink_Clean");
    m_Driver.HasTimeData = true;
    const QString first = QStringLiteral("2017/08/09 10:10:33 0");
    m_Driver.TimeData = QByteArray(reinterpret_cast<const char *>(first.utf16()), 42);

    QStringList shown;
    bool held = true;
    TfrmSetItem *window = dialog.get();
    m_Clock.clock().SetOnAdvance([&](uint64_t) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *waiting = qobject_cast<TfrmWaiting *>(top);
            if (waiting && waiting->isVisible() && waiting->lblElapsed->isVisible())
                shown.append(waiting->lblElapsed->text());
        }
        held = held && TExchangeGuard::IsBusy(window);
    });
    dialog->btnInksetClick();
    m_Clock.clock().SetOnAdvance({});

    EXPECT_EQ(m_Driver.Requests, QList<QByteArray>{Bytes("1B1D1E10011B1D1F")});
    EXPECT_TRUE(held);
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
