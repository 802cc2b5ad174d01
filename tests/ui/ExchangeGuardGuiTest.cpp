// SPDX-License-Identifier: Apache-2.0
// The main view and the item dialog while the printer is slow: clicks,
// Escape and closing during a read do nothing until the read is done, and
// a close asked for meanwhile is carried out afterwards without touching a
// window that is gone.

#include "EmulatorGuiFixture.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "ui/main/MainView2.h"
#include "ui/main/SetItem.h"

#include <QApplication>
#include <QButtonGroup>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

using ExchangeGuardGuiTest = EmulatorGuiFixture;

void RunEventLoop()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool ItemDialogOpen()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<TfrmSetItem *>(window))
            return true;
    }
    return false;
}

// Everything a user can do to a window: click an item, press Escape, press
// Close, close the window.
// A dialog that opens anyway is closed after a while, so that a failure
// shows as one instead of a hang.
void TryEverything(TfrmMainView2 *view)
{
    QTimer::singleShot(3000, view, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    QTest::mouseClick(view->SlotButton(2), Qt::LeftButton);
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::mouseClick(view->btnClose, Qt::LeftButton);
    view->close();
}

TEST_F(ExchangeGuardGuiTest, CloseAndClicksDuringThePageSwitchReadWaitForIt)
{
    START_OR_SKIP({QStringLiteral("--fault"), QStringLiteral("delay=1200")});
    g_byPage = 100;
    QPointer<TfrmMainView2> view = new TfrmMainView2;
    ASSERT_FALSE(view->CreateFailed());
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    RunEventLoop();

    bool tried = false;
    QTimer::singleShot(400, view, [&] {
        TryEverything(view);
        tried = true;
    });
    view->btnModeClick();   // reads page 99 for about 1.2 s
    EXPECT_TRUE(tried);
    ASSERT_TRUE(view);
    EXPECT_EQ(g_byPage, 99);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(ItemDialogOpen());
    EXPECT_EQ(g_iItemIndex, 0);

    RunEventLoop();
    EXPECT_FALSE(view);   // closed and deleted once the read was over
}

TEST_F(ExchangeGuardGuiTest, CloseDuringTheFirstReadOfASilentPrinterEndsAfterIt)
{
    START_OR_SKIP({QStringLiteral("--fault"), QStringLiteral("no-reply")},
                  [](QString &text) {
                      text.replace(QStringLiteral("TimeOutPage="), QStringLiteral("TimeOutPage=600\nX="));
                  });
    g_byPage = 100;
    QPointer<TfrmMainView2> view = new TfrmMainView2;
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    RunEventLoop();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.ReadTimeout});

    // The switch reads again: the close is asked for while the worker waits,
    // and again while the window pauses after the read.
    QTimer::singleShot(200, view, [&] { TryEverything(view); });
    view->btnModeClick();
    ASSERT_TRUE(view);
    EXPECT_FALSE(ItemDialogOpen());
    RunEventLoop();
    EXPECT_FALSE(view);
}

TEST_F(ExchangeGuardGuiTest, CloseDuringTheItemReadWaitsForTheValue)
{
    START_OR_SKIP({QStringLiteral("--fault"), QStringLiteral("delay=300")});
    g_byPage = 100;
    g_iItemIndex = 4;   // print speed: Normal on the printer
    QPointer<TfrmSetItem> dialog = new TfrmSetItem;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    bool tried = false;
    // Runs in the first event processing after the waiting window is up.
    QTimer::singleShot(0, dialog, [&] {
        QTest::mouseClick(dialog->btnDefault, Qt::LeftButton);
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        tried = true;
    });
    dialog->show();
    EXPECT_TRUE(tried);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->RadioIndex(), 1);
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty());
    RunEventLoop();
    EXPECT_FALSE(dialog);
}

TEST_F(ExchangeGuardGuiTest, CloseDuringSetIsHeldAndTheDialogEndsAccepted)
{
    START_OR_SKIP();
    g_byPage = 100;
    g_iItemIndex = 4;
    auto dialog = std::make_unique<TfrmSetItem>();
    dialog->show();
    dialog->rg1Buttons->button(2)->click();
    int setClicks = 0;
    QObject::connect(dialog->btnSet, &QPushButton::clicked, [&] { ++setClicks; });
    m_Boxes.WhileShown = [&](const MessageBox::Request &) {
        QTest::mouseClick(dialog->btnSet, Qt::LeftButton);
        dialog->close();
    };
    dialog->btnSetClick();
    m_Boxes.WhileShown = nullptr;
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterSuccessI});
    EXPECT_EQ(setClicks, 0);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    RunEventLoop();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

} // namespace
