// SPDX-License-Identifier: Apache-2.0
// The waiting window: wording by printer name, English width, the dots,
// the timers, and the modal timed pause.

#include "ui/main/Waiting.h"

#include "base/AppState.h"
#include "base/GlobalString.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Checks the waiting window's wording, layout, screen position, animated dots, timers and modal
// end. The window takes its wording from the global printer name and message table when it is
// constructed, so the tests change those globals first and then create it. The fixture reloads the
// table before each test and puts a saved copy back afterwards, which lets a test overwrite the
// table freely. Timer behaviour is tested both by calling the handlers directly and by shortening
// the intervals and letting the event loop run.
class WaitingDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGlobalStrings();
        // Copied after the load, so TearDown restores a filled table whatever the test has done to
        // the global one.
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
        // Set before construction, since the texts are compared without the window ever being
        // shown.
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
    // Short texts keep the designed sizes.
    g_GlobalString.Language = plCN;
    // Both windows use this same text, so the language is the only difference left to explain
    // their widths.
    g_GlobalString.WaitingForPrinterRW = QStringLiteral("Wait");
    TfrmWaiting chinese;
    g_GlobalString.Language = plEN;
    TfrmWaiting english;
    // The designed width is 334, and English adds 20 to make 354. The height is given just a lower
    // bound.
    EXPECT_EQ(chinese.width(), 334);
    EXPECT_EQ(english.width(), 354);
    EXPECT_GE(chinese.height(), 135);
    // The dots keep their distance from the right edge.
    EXPECT_EQ(english.lblDot->x(), chinese.lblDot->x() + 20);
    EXPECT_EQ(english.lblDot->width(), 120);
}

TEST_F(WaitingDialog, MessageFitsInEveryLanguage)
{
    QFile resource(QStringLiteral(":/RESSTRING"));
    // A fatal check: without the resource the loop below would measure windows built from an empty
    // table.
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray table = resource.readAll();
    for (TProgramLanguage language : {plCN, plCHT, plEN, plJP}) {
        g_GlobalString = BuildGlobalStrings(language, table);
        // One name for each of the two wordings, so every language is measured with both messages.
        for (const char *printer : {"Office", "Quillory IP-1800"}) {
            g_strPrinterName = QString::fromLatin1(printer);
            TfrmWaiting waiting;
            const QLabel *label = waiting.lblWaiting;
            // Measured with the label's own font, so the check follows whatever font the platform
            // supplies.
            const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
            EXPECT_GE(label->width(), needed) << int(language) << printer;
            EXPECT_GE(label->height(), QFontMetrics(label->font()).height()) << int(language);
            EXPECT_TRUE(waiting.rect().contains(label->geometry())) << int(language);
            EXPECT_TRUE(waiting.rect().contains(waiting.lblDot->geometry())) << int(language);
            // QRect::bottom() is the last row inside the label, y + height - 1. A label at y 20
            // with height 30 has bottom 49, so dots starting at 49 still pass.
            EXPECT_GE(waiting.lblDot->y(), label->geometry().bottom()) << int(language);
        }
    }
}

TEST_F(WaitingDialog, CentredOnItsOpenerAndFullyOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget opener;
    opener.setGeometry(screen.left() + 100, screen.top() + 100, 400, 300);
    opener.show();
    {
        TfrmWaiting waiting(&opener);
        waiting.show();
        // The Manhattan length adds both offsets, so 25 pixels across and 15 down is just
        // accepted.
        EXPECT_LE((waiting.frameGeometry().center() - opener.frameGeometry().center()).manhattanLength(), 40);
    }
    // An opener at the screen's corner: the window stays on the screen.
    opener.move(screen.right() - 50, screen.bottom() - 50);
    // The opener is 400 by 300, so from this corner its centre lies about 150 pixels beyond the
    // right edge and 100 below the bottom. Plain centring would put the window off the screen.
    TfrmWaiting waiting(&opener);
    waiting.show();
    // The area tested is larger than the widget by 16 by 39 pixels: a 354 by 135 window needs 370
    // by 174 from its position.
    EXPECT_TRUE(screen.contains(QRect(waiting.pos(), waiting.size() + QSize(16, 39))))
        << waiting.pos().x() << "," << waiting.pos().y();
    // Without an opener: the middle of the screen.
    TfrmWaiting alone;
    alone.show();
    EXPECT_TRUE(screen.contains(QRect(alone.pos(), alone.size())));
}

TEST_F(WaitingDialog, DotsCycleFromNoneToSixAndBack)
{
    TfrmWaiting waiting;
    EXPECT_EQ(waiting.WaitingDots(), 0);
    // The seventh tick empties the label, and the eighth proves that the cycle starts again with
    // one dot.
    const QStringList expected{". ", ". . ", ". . . ", ". . . . ", ". . . . . ", ". . . . . . ", "",
                               ". "};
    for (const QString &dots : expected) {
        // The handler is called directly, so the test needs neither a visible window nor real
        // time.
        waiting.tmrWaitingTimer();
        EXPECT_EQ(waiting.lblDot->text(), dots);
    }
}

TEST_F(WaitingDialog, TimersRunOnlyWhileShown)
{
    TfrmWaiting waiting;
    EXPECT_EQ(waiting.tmrWaiting->interval(), 500);
    // In milliseconds, which makes two and a half hours.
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
    // Waits for at least three because several 1 ms ticks may pass between two looks at the
    // counter.
    EXPECT_TRUE(QTest::qWaitFor([&] { return waiting.WaitingDots() >= 3; }, 5000));
}

TEST_F(WaitingDialog, ModalPauseEndsWhenTheCloseTimerFires)
{
    TfrmWaiting waiting;
    waiting.tmrClose->setInterval(5);
    bool timedOut = false;
    // A watchdog: if the close timer failed to end exec(), the test would hang. With the window as
    // context object, the shot is dropped when the window is destroyed, so the captured locals are
    // not touched later.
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
    // Escape normally rejects a QDialog, so this shows that the window suppresses it. The close
    // timer's handler must still be able to hide the window.
    QTest::keyClick(&waiting, Qt::Key_Escape);
    EXPECT_TRUE(waiting.isVisible());
    waiting.tmrCloseTimer();
    EXPECT_FALSE(waiting.isVisible());
}
