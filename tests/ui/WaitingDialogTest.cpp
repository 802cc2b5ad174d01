// The waiting window: wording by printer name, English width, the dots,
// the timers, and the modal timed pause.

#include "ui/main/Waiting.h"

#include "base/AppState.h"
#include "base/GlobalString.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

class WaitingDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGlobalStrings();
        m_Saved = g_GlobalString;
        ResetAppState();
    }
    void TearDown() override
    {
        g_GlobalString = m_Saved;
        ResetAppState();
    }

private:
    TGlobalString m_Saved;
};

} // namespace

TEST_F(WaitingDialog, WordingFollowsCharactersTenAndElevenOfThePrinterName)
{
    struct Case
    {
        const char *printer;
        bool working;
    };
    const Case cases[] = {
        {"Quillory IP-1800", true},   // characters 10 and 11 are "IP"
        {"123456789IPxyz", true},
        {"12345678IP", false},        // one place too early
        {"123456789ip", false},       // the letters are compared as written
        {"123456789I", false},
        {"", false},
    };
    for (const Case &c : cases) {
        g_strPrinterName = QString::fromLatin1(c.printer);
        TfrmWaiting waiting;
        EXPECT_EQ(waiting.lblWaiting->text(),
                  c.working ? g_GlobalString.WaitingForPrinterWork : g_GlobalString.WaitingForPrinterRW)
            << c.printer;
        EXPECT_EQ(waiting.windowTitle(),
                  c.working ? g_GlobalString.HintTitle : g_GlobalString.ReadingPrinter)
            << c.printer;
    }
}

TEST_F(WaitingDialog, EnglishWindowIsTwentyPixelsWider)
{
    g_GlobalString.Language = plCN;
    TfrmWaiting chinese;
    g_GlobalString.Language = plEN;
    TfrmWaiting english;
    EXPECT_EQ(chinese.size(), QSize(334, 135));
    EXPECT_EQ(english.size(), QSize(354, 135));
    // The dots keep their distance from the right edge; the message label
    // keeps its designed size.
    EXPECT_EQ(english.lblDot->x(), chinese.lblDot->x() + 20);
    EXPECT_EQ(english.lblDot->size(), QSize(120, 17));
    EXPECT_EQ(english.lblWaiting->geometry(), chinese.lblWaiting->geometry());
    EXPECT_EQ(english.lblWaiting->size(), QSize(337, 25));
}

TEST_F(WaitingDialog, DotsCycleFromNoneToSixAndBack)
{
    TfrmWaiting waiting;
    EXPECT_EQ(waiting.WaitingDots(), 0);
    const QStringList expected{". ", ". . ", ". . . ", ". . . . ", ". . . . . ", ". . . . . . ", "",
                               ". "};
    for (const QString &dots : expected) {
        waiting.tmrWaitingTimer();
        EXPECT_EQ(waiting.lblDot->text(), dots);
    }
}

TEST_F(WaitingDialog, TimersRunOnlyWhileShown)
{
    TfrmWaiting waiting;
    EXPECT_EQ(waiting.tmrWaiting->interval(), 500);
    EXPECT_EQ(waiting.tmrClose->interval(), 9000000);
    EXPECT_FALSE(waiting.tmrWaiting->isActive());
    EXPECT_FALSE(waiting.tmrClose->isActive());
    waiting.show();
    EXPECT_TRUE(waiting.tmrWaiting->isActive());
    EXPECT_TRUE(waiting.tmrClose->isActive());
    EXPECT_TRUE(waiting.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(waiting.windowFlags() & Qt::WindowCloseButtonHint);
    waiting.hide();
    EXPECT_FALSE(waiting.tmrWaiting->isActive());
    EXPECT_FALSE(waiting.tmrClose->isActive());
}

TEST_F(WaitingDialog, DotsAdvanceThroughTheEventLoop)
{
    TfrmWaiting waiting;
    waiting.tmrWaiting->setInterval(1);
    waiting.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return waiting.WaitingDots() >= 3; }, 5000));
}

TEST_F(WaitingDialog, ModalPauseEndsWhenTheCloseTimerFires)
{
    TfrmWaiting waiting;
    waiting.tmrClose->setInterval(5);
    bool timedOut = false;
    QTimer::singleShot(5000, &waiting, [&] {
        timedOut = true;
        waiting.done(QDialog::Rejected);
    });
    waiting.exec();
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(waiting.isVisible());
}

TEST_F(WaitingDialog, UserCannotCloseIt)
{
    TfrmWaiting waiting;
    waiting.show();
    QTest::keyClick(&waiting, Qt::Key_Escape);
    EXPECT_TRUE(waiting.isVisible());
    waiting.tmrCloseTimer();
    EXPECT_FALSE(waiting.isVisible());
}
