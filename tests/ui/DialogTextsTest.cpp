// SPDX-License-Identifier: Apache-2.0
// What the function dialogs and boxes say and how their scales read, in
// the program's four languages (offscreen): box buttons named as the box
// texts name them, no Chinese-only caption left in another language, and
// every scale label on its own tick. Also the waits that keep the windows
// painting and the signal that ends the program.

#include "UiTestSupport.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "base/ProgramTexts.h"
#include "platform/Clock.h"
#include "platform/TerminationSignal.h"
#include "platform/widgets/MessageBoxDialog.h"
#include "ui/functions/AlignmentDialog.h"
#include "ui/functions/DryTimeDialog.h"
#include "ui/functions/LocksDialog.h"
#include "ui/functions/PrinterClockDialog.h"
#include "ui/functions/SliderScale.h"
#include "ui/functions/VerticalDialog.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/PaintingWait.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using namespace uitest;

namespace {

const TProgramLanguage kLanguages[] = {plEN, plCN, plCHT, plJP};

const char *Name(TProgramLanguage language)
{
    switch (language) {
    case plCN: return "Chinese";
    case plCHT: return "Traditional Chinese";
    case plJP: return "Japanese";
    case plEN: break;
    }
    return "English";
}

// The message table of `language` for the life of the object.
class TLanguage
{
public:
    explicit TLanguage(TProgramLanguage language) : m_Saved(g_GlobalString)
    {
        QFile file(QStringLiteral(":/RESSTRING"));
        file.open(QIODevice::ReadOnly);
        g_GlobalString = BuildGlobalStrings(language, file.readAll());
    }
    ~TLanguage() { g_GlobalString = m_Saved; }

private:
    TGlobalString m_Saved;
};

bool HasHan(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

class DialogTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeStringsOnce();
        ResetState(QStringLiteral("Ink"), 100);
    }
};

// A question box's buttons carry the words its text tells the user to
// press: OK/Cancel, 确定/取消, 確定/取消, OK/キャンセル.
TEST_F(DialogTexts, QuestionBoxButtonsSpeakTheLanguageOfTheText)
{
    MessageBoxDialog::Install();
    for (const TProgramLanguage language : kLanguages) {
        SCOPED_TRACE(Name(language));
        const TLanguage table(language);
        QStringList captions;
        OnNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *button : box->buttons())
                captions.append(DesktopLook::WithoutMnemonic(button->text()));
            box->reject();
        });
        MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.Clean, MessageBox::Icon::Question,
                         MessageBox::Ok | MessageBox::Cancel);
        captions.sort();
        QStringList expected{g_GlobalString.ParametersBtnOK, g_GlobalString.ParametersBtnCancel};
        expected.sort();
        EXPECT_EQ(captions, expected);
        if (language == plCN)
            EXPECT_TRUE(g_GlobalString.Clean.contains(g_GlobalString.ParametersBtnOK));
        if (language == plJP)
            EXPECT_TRUE(g_GlobalString.StarorCancel.contains(g_GlobalString.ParametersBtnCancel));
    }
}

// Captions designed in Chinese only are given in every language: the lock
// window, the resolution list's fine adjustments and the result button of
// the alignment window, the clock window's note.
TEST_F(DialogTexts, NoChineseOnlyCaptionsInEnglishOrJapanese)
{
    QMap<TProgramLanguage, QStringList> captionsOf;
    for (const TProgramLanguage language : kLanguages) {
        const TLanguage table(language);
        TLock lock;
        TfrmInkSet alignment;
        TTime clock;
        captionsOf[language] = QStringList{lock.windowTitle(),
                                           lock.btnMonitorLock->text(),
                                           lock.btnPaperLock->text(),
                                           lock.btnPaperBoxOpen->text(),
                                           lock.btnBack->text(),
                                           alignment.btnResult->text(),
                                           alignment.cbbDPI->itemText(5),
                                           alignment.cbbDPI->itemText(6),
                                           clock.grp1->title(),
                                           clock.lblInfo->text(),
                                           ProgramText(TProgramText::MenuVersionUnknown).arg(2),
                                           ProgramText(TProgramText::RedPagesNotCounted)};
    }
    EXPECT_EQ(captionsOf[plCN].first(), QStringLiteral("屏幕与纸仓锁"));
    for (int i = 0; i < captionsOf[plCN].size(); ++i) {
        SCOPED_TRACE(captionsOf[plCN].at(i).toStdString());
        for (const TProgramLanguage language : kLanguages)
            EXPECT_FALSE(captionsOf[language].at(i).isEmpty()) << Name(language);
        EXPECT_FALSE(HasHan(captionsOf[plEN].at(i))) << qPrintable(captionsOf[plEN].at(i));
        EXPECT_NE(captionsOf[plJP].at(i), captionsOf[plCN].at(i));
        EXPECT_NE(captionsOf[plCHT].at(i), captionsOf[plEN].at(i));
    }
}

// Checks one scale: every label drawn is centred on its own tick (the end
// labels kept inside the widget), none touches its neighbour, the ends are
// always drawn.
void ExpectScaleReadable(const QSlider &bar, const TSliderScale &scale)
{
    QRect previous;
    int drawn = 0;
    for (int value = bar.minimum(); value <= bar.maximum(); ++value) {
        const QRect rect = scale.LabelRect(value);
        if (value == bar.minimum() || value == bar.maximum())
            EXPECT_FALSE(rect.isNull()) << value;
        if (rect.isNull())
            continue;
        ++drawn;
        EXPECT_GE(rect.left(), 0) << value;
        EXPECT_LT(rect.right(), scale.width()) << value;
        const bool atEdge = rect.left() == 0 || rect.right() == scale.width() - 1;
        if (!atEdge)
            EXPECT_LE(std::abs(rect.center().x() - scale.TickCentre(value)), 1) << value;
        EXPECT_TRUE(rect.contains(scale.TickCentre(value), rect.center().y())) << value;
        if (!previous.isNull())
            EXPECT_GT(rect.left(), previous.right()) << value;
        previous = rect;
    }
    EXPECT_GE(drawn * 2, bar.maximum() - bar.minimum() + 1);
}

// A note longer than its box is drawn smaller until it fits; one that
// cannot fit even then is offered whole as the tooltip; a short text again
// gets the window's own font back.
TEST_F(DialogTexts, NotesTooLongForTheirBoxShrinkToFit)
{
    QWidget window;
    window.resize(240, 80);
    auto *label = new QLabel(&window);
    QFont base = label->font();
    base.setPointSizeF(9);
    label->setFont(base);
    label->setWordWrap(true);
    label->setGeometry(0, 0, 200, 34);
    DesktopLook::FitNote(label);
    window.show();
    const QString word = QStringLiteral("cleaning ");
    const struct
    {
        int Words;
        bool Smaller;
        bool Tooltip;
    } cases[] = {{2, false, false}, {9, true, false}, {200, true, true}, {1, false, false}};
    for (const auto &c : cases) {
        label->setText(word.repeated(c.Words).trimmed());
        QTest::qWait(20);   // painted
        SCOPED_TRACE(c.Words);
        EXPECT_EQ(label->font().pointSizeF() < 9, c.Smaller);
        EXPECT_EQ(label->toolTip() == label->text(), c.Tooltip);
        if (!c.Tooltip)
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
    }
}

// The three slider dialogs' scales read right in every language, at the
// dialogs' font and at twice its size.
TEST_F(DialogTexts, ScalesPutEveryLabelOnItsTick)
{
    for (const TProgramLanguage language : kLanguages) {
        for (const qreal scaleOfFont : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(Name(language)) + (scaleOfFont > 1 ? ", font x2" : ""));
            const TLanguage table(language);
            TInkDry dry;
            TfrmInkSet alignment;
            THorizontal vertical;
            for (QWidget *dialog : {static_cast<QWidget *>(&dry), static_cast<QWidget *>(&alignment),
                                    static_cast<QWidget *>(&vertical)}) {
                QFont font = dialog->font();
                font.setPointSizeF(font.pointSizeF() * scaleOfFont);
                dialog->setFont(font);
            }
            EXPECT_EQ(dry.lblTime->Labels(), QStringList({"0s", "0.5s", "1s", "1.5s", "2s"}));
            ExpectScaleReadable(*dry.trckbrTime, *dry.lblTime);
            ExpectScaleReadable(*alignment.trckbrAdjust, *alignment.lblAdjust);
            ExpectScaleReadable(*vertical.trckbrpValue, *vertical.lblValue);
            ExpectScaleReadable(*vertical.trckbrpValue2, *vertical.lblValue2);
            EXPECT_EQ(vertical.lblValue2->Labels().first(), "001");
            EXPECT_EQ(vertical.lblValue->Labels().first(), "-5");
            alignment.cbbDPIChange(4);
            EXPECT_EQ(alignment.lblAdjust->Labels().size(), 17);
            ExpectScaleReadable(*alignment.trckbrAdjust, *alignment.lblAdjust);
        }
    }
}

// At +3 the thumb of the alignment bar stands over the label "3".
TEST_F(DialogTexts, AlignmentThumbStandsOverItsValue)
{
    TfrmInkSet alignment;
    EXPECT_EQ(alignment.lblAdjust->Labels().first(), "-10");
    EXPECT_EQ(alignment.lblAdjust->Labels().last(), "10");
    for (const int value : {-10, -7, 0, 3, 10}) {
        const int position = value + 10;
        alignment.trckbrAdjust->setValue(position);
        QStyleOptionSlider option;
        option.initFrom(alignment.trckbrAdjust);
        option.orientation = Qt::Horizontal;
        option.minimum = alignment.trckbrAdjust->minimum();
        option.maximum = alignment.trckbrAdjust->maximum();
        option.sliderPosition = position;
        option.sliderValue = position;
        option.tickPosition = QSlider::TicksBelow;
        option.rect = alignment.trckbrAdjust->rect();
        const QRect thumb = alignment.trckbrAdjust->style()->subControlRect(
            QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, alignment.trckbrAdjust);
        const int thumbCentre = thumb.center().x() + alignment.trckbrAdjust->x() - alignment.lblAdjust->x();
        const QRect label = alignment.lblAdjust->LabelRect(position);
        ASSERT_FALSE(label.isNull()) << value;
        EXPECT_TRUE(label.adjusted(-1, 0, 1, 0).contains(thumbCentre, label.center().y()))
            << value << ": thumb at " << thumbCentre << ", label " << label.left() << ".." << label.right();
    }
}

// A sleep of the user-interface thread keeps the windows painting (timers
// fire) and drops the clicks meanwhile.
TEST_F(DialogTexts, SleepsOfTheWindowThreadKeepPainting)
{
    InstallPaintingSleep();
    QPushButton button(QStringLiteral("x"));
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    bool fired = false;
    QTimer::singleShot(50, [&] {
        fired = true;
        QTest::mouseClick(&button, Qt::LeftButton);
    });
    {
        const TExchangeGuard guard(&button);
        Clock::Sleep(300);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
    EXPECT_EQ(clicks, 0);
    Clock::SetClock(nullptr);
}

// A blocking exchange runs on a worker thread while this one paints.
TEST_F(DialogTexts, BlockingWorkRunsWhileTheWindowPaints)
{
    bool fired = false;
    QTimer::singleShot(30, [&] { fired = true; });
    bool onWorker = false;
    RunWhilePainting(nullptr, [&] {
        onWorker = QThread::currentThread() != qApp->thread();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    EXPECT_TRUE(onWorker);
    EXPECT_TRUE(fired);
}

// SIGTERM and SIGINT reach the event loop as calls of the handler.
TEST_F(DialogTexts, TerminationSignalsReachTheEventLoop)
{
    QList<int> received;
    ASSERT_TRUE(TerminationSignal::Install([&](int signal) { received.append(signal); }));
    std::raise(SIGINT);
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 2000));
    EXPECT_EQ(received, QList<int>({SIGINT, SIGTERM}));
}

} // namespace
