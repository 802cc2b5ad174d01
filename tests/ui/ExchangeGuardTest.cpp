// SPDX-License-Identifier: Apache-2.0
// The exchange guard on plain windows (offscreen): input to the guarded
// window is dropped, its close is held until the outermost guard ends and
// then carried out from the event loop, other windows are not affected.

#include "comm/ExchangeWait.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/WorkerWaitGuard.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A top-level window with a button and an Escape shortcut, counting what
// reaches them.
struct TWindow
{
    TWindow()
    {
        window = new QWidget;
        // Closing deletes the window, so the QPointer turning null proves that a close was really
        // carried out.
        window->setAttribute(Qt::WA_DeleteOnClose);
        button = new QPushButton(QStringLiteral("Item"), window);
        button->setGeometry(10, 10, 80, 30);
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        QObject::connect(escape, &QShortcut::activated, [this] { ++escapes; });
        window->resize(200, 100);
        window->show();
        // The Escape shortcut fires only in the active window.
        window->activateWindow();
        QApplication::processEvents();
    }
    // After a close has deleted the window the pointer is null, and deleting null does nothing.
    ~TWindow() { delete window.data(); }

    QPointer<QWidget> window;
    // Owned by the window, so it dangles once the window is deleted.
    QPushButton *button = nullptr;
    int clicks = 0;
    int escapes = 0;
};

void RunEventLoop()
{
    // processEvents leaves deferred deletes alone, so they are sent explicitly. Several rounds let
    // a posted close run first and the deletion it causes follow.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(ExchangeGuardTest, GuardedWindowTakesNoClicksKeysOrShortcuts)
{
    TWindow w;
    {
        TExchangeGuard guard(w.window);
        EXPECT_TRUE(TExchangeGuard::IsBusy(w.button));
        QTest::mouseClick(w.button, Qt::LeftButton);
        QTest::keyClick(w.button, Qt::Key_Space);
        QTest::keyClick(w.window, Qt::Key_Escape);
        // Events still queued are delivered while the guard exists, so none can slip through
        // later.
        RunEventLoop();
        EXPECT_EQ(w.clicks, 0);
        EXPECT_EQ(w.escapes, 0);
    }
    EXPECT_FALSE(TExchangeGuard::IsBusy(w.button));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTest::keyClick(w.window, Qt::Key_Escape);
    // One click, not two: input dropped under the guard is not replayed when it ends.
    EXPECT_EQ(w.clicks, 1);
    EXPECT_EQ(w.escapes, 1);
}

TEST(ExchangeGuardTest, CloseWaitsForTheOutermostGuardAndThenTheEventLoop)
{
    TWindow w;
    {
        TExchangeGuard outer(w.window);
        {
            TExchangeGuard inner(w.button);   // any widget of the window
            w.window->close();
            RunEventLoop();
            EXPECT_TRUE(TExchangeGuard::CloseHeld(w.window));
        }
        // The inner guard has ended and the loop runs, yet the close must stay held because the
        // outer guard covers the same window.
        RunEventLoop();
        ASSERT_TRUE(w.window);
        EXPECT_TRUE(w.window->isVisible());
        EXPECT_TRUE(TExchangeGuard::CloseHeld(w.window));
    }
    // The guard's frame still uses the window: it is closed (and deleted)
    // only once the event loop runs again.
    ASSERT_TRUE(w.window);
    EXPECT_TRUE(w.window->isVisible());
    RunEventLoop();
    EXPECT_FALSE(w.window);
}

TEST(ExchangeGuardTest, HeldCloseWaitsForAnExchangeThatStartedBeforeItRan)
{
    TWindow w;
    {
        TExchangeGuard first(w.window);
        // The first guard ends with this close held, and no event loop runs before the second
        // guard begins. The pending close therefore meets a busy window and has to be held again.
        w.window->close();
    }
    {
        TExchangeGuard second(w.window);
        RunEventLoop();
        ASSERT_TRUE(w.window);
        EXPECT_TRUE(w.window->isVisible());
        EXPECT_TRUE(TExchangeGuard::CloseHeld(w.window));
    }
    RunEventLoop();
    EXPECT_FALSE(w.window);
}

TEST(ExchangeGuardTest, OtherWindowsKeepTakingInput)
{
    TWindow guarded;
    TWindow other;
    // Declared after both windows, so the guard ends before they are destroyed.
    TExchangeGuard guard(guarded.window);
    QTest::mouseClick(other.button, Qt::LeftButton);
    other.window->close();
    RunEventLoop();
    EXPECT_EQ(other.clicks, 1);
    EXPECT_FALSE(other.window);
    // A null widget counts as not busy.
    EXPECT_FALSE(TExchangeGuard::IsBusy(nullptr));
}

// The guard outlives its window here, with a close still held. Both the guard's end and the later
// event loop must cope with the missing window; reaching the last line without a crash is the
// whole check.
TEST(ExchangeGuardTest, WindowDeletedDuringTheGuardEndsCleanly)
{
    auto *window = new QWidget;
    window->show();
    {
        TExchangeGuard guard(window);
        window->close();
        delete window;
    }
    RunEventLoop();
    SUCCEED();
}

TEST(ExchangeGuardTest, WorkerWaitHoldsEveryVisibleWindow)
{
    TWindow first;
    TWindow second;
    // Without a scope factory Begin returns null, so this must come before the guard is installed.
    EXPECT_EQ(ExchangeWait::Begin(), nullptr);
    InstallWorkerWaitGuard();
    {
        // The returned object keeps the visible windows busy for as long as it lives, which is why
        // it sits in its own block.
        const auto wait = ExchangeWait::Begin();
        ASSERT_NE(wait, nullptr);
        EXPECT_TRUE(TExchangeGuard::IsBusy(first.window));
        EXPECT_TRUE(TExchangeGuard::IsBusy(second.window));
        QTest::mouseClick(first.button, Qt::LeftButton);
        second.window->close();
        RunEventLoop();
        EXPECT_EQ(first.clicks, 0);
        EXPECT_TRUE(second.window);
    }
    // The factory outlasts this test unless it is reset, and later waits would hold windows too.
    ExchangeWait::SetScopeFactory(nullptr);
    EXPECT_FALSE(TExchangeGuard::IsBusy(first.window));
    RunEventLoop();
    // The close asked for during the wait is carried out once the loop runs again.
    EXPECT_FALSE(second.window);
}

} // namespace
