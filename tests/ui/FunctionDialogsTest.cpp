// SPDX-License-Identifier: Apache-2.0
// The function dialogs against the printer emulator (offscreen): what each
// shows when it opens, what its buttons send (the emulator's log), the
// messages, and that the window takes no input while it talks to the
// printer. The spooler is a double that puts the printer on the emulator's
// virtual USB port.

#include "UiTestSupport.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "base/ProgramTexts.h"
#include "scheme/SchemeOptions2.h"
#include "tests/integration/CommEmulator.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestEnvironment.h"
#include "ui/functions/AlignmentDialog.h"
#include "ui/functions/CountersDialog.h"
#include "ui/functions/DryTimeDialog.h"
#include "ui/functions/LocksDialog.h"
#include "ui/functions/NormalSetDialog.h"
#include "ui/functions/PrinterClockDialog.h"
#include "ui/functions/VerticalDialog.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/Waiting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// Start gives this one name both to the spooler double and to ResetState, so the printer the
// dialogs look up is the one on the emulator's port.
const QString kPrinter = QStringLiteral("Ink");

// A test calls Start first, which builds the emulator and points the program at it, then drives a
// dialog's widgets directly and compares two records: m_Boxes for what the user was told and Log()
// for what reached the printer. Start may be called again within a test. Dialogs are kept in inner
// scopes there, so that none outlives the emulator it was opened against.
class FunctionDialogs : public ::testing::Test
{
protected:
    // The expected messages are taken from g_GlobalString, so its strings have to be there before
    // a test body runs.
    void SetUp() override { InitializeStringsOnce(); }

    // The emulator of a sample model, the printer on its port, the scheme
    // loaded and the maintenance item `name` made the current item.
    void Start(const QString &model, const QString &itemName, const QStringList &options = {})
    {
        m_Emulator.reset();   // the old one first: it takes its device folder with it
        m_Emulator = std::make_unique<TCommEmulator>(model, options);
        // An ASSERT leaves Start alone, not the calling test: after a failure here the test body
        // goes on without the port, scheme and item of this call.
        ASSERT_TRUE(m_Emulator->Error().isEmpty()) << qPrintable(m_Emulator->Error());
        m_Spooler.AddPrinter(kPrinter, m_Emulator->UsbPort());
        // The scheme file is chosen by the same model name as the emulator, so both sides speak of
        // the same printer.
        LoadScheme(testsupport::sourcePath("resources/drivers/3/" + model + "_Settings.Dat"));
        ResetState(kPrinter, PageCode::Maintenance);
        // The item is found by name because its index differs with the scheme. This runs after
        // LoadScheme and ResetState, since it asks the loaded scheme and overrides the index. With
        // no match the index stays as ResetState left it; with two matches the later one wins.
        for (int i = 0; i < g_SchemeOptions->GetItemLength(PageCode::Maintenance); ++i) {
            TSettingItem item;
            g_SchemeOptions->GetItem(PageCode::Maintenance, i, item);
            if (item.Name == itemName)
                g_iItemIndex = i;
        }
    }
    // One entry for each stream received, oldest first, as spaced hex bytes. A stream may hold
    // several commands, each framed by 1B 1D 1E and 1B 1D 1F. Needs a successful Start, because
    // m_Emulator is null before it.
    QStringList Log() const { return m_Emulator->Received(); }

    TFakeSpooler m_Spooler;
    TFakeClockScope m_Clock;
    std::unique_ptr<TCommEmulator> m_Emulator;
    // Collects boxes until Clear is called, so a test with several steps clears it between them to
    // see the messages of one step alone.
    TMessageRecorder m_Boxes;
};

TEST_F(FunctionDialogs, InkDryReadsAtShowAndSets)
{
    Start("IJ-700", "Ink_Dry");
    TInkDry dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Ink drying time");
    EXPECT_EQ(dialog.trckbrTime->value(), 0);
    dialog.trckbrTime->setValue(3);
    bool guarded = false;
    // The guard can be asked only while the box is up, hence an interceptor of the test's own. It
    // has to append the request to m_Boxes itself, or the comparison of texts below would find
    // nothing.
    MessageBox::SetInterceptor([&](const MessageBox::Request &request) {
        guarded = TExchangeGuard::IsBusy(&dialog);
        m_Boxes.Boxes.append(request);
        return int(MessageBox::Ok);
    });
    dialog.btnSet->click();
    EXPECT_TRUE(guarded);   // the answer came while the window took no input
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.InkFinish});
    // Moving the slider away first proves that the 3 seen after Read came from the printer and not
    // from the earlier setValue.
    dialog.trckbrTime->setValue(0);
    dialog.btnRead->click();
    EXPECT_EQ(dialog.trckbrTime->value(), 3);
    // Three entries: the read at show, the set, the read by the button. The set is one stream of
    // two commands and is not followed by a read-back.
    EXPECT_EQ(Log(), (QStringList{"1B 1D 1E 12 09 1B 1D 1F",
                                  "1B 1D 1E 11 1D 96 00 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F",
                                  "1B 1D 1E 12 09 1B 1D 1F"}));
}

TEST_F(FunctionDialogs, OffLinePrinterShowsOneMessageAndSendsNothing)
{
    Start("IJ-700", "Ink_Dry");
    // Adding the same name again, now with the last argument true, takes the printer off line. It
    // must come after Start, which adds it on line.
    m_Spooler.AddPrinter(kPrinter, m_Emulator->UsbPort(), true);
    TInkDry dry;
    dry.show();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.PrinterNotFound});
    EXPECT_EQ(dry.trckbrTime->value(), 0);
    m_Boxes.Clear();
    // This dialog is not even shown: click() works on a hidden button, and the box can come from
    // the press alone.
    TLock lock;
    lock.btnPaperLock->click();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.PrinterNotFound});
    m_Boxes.Clear();
    TInquiry inquiry;
    inquiry.show();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.PrinterNotFound});
    // A level that was not read leaves the field empty instead of showing a percentage that looks
    // real.
    EXPECT_TRUE(inquiry.edtBInk->text().isEmpty());
    EXPECT_TRUE(Log().isEmpty());
}

TEST_F(FunctionDialogs, BusyPrinterRefusesTheSet)
{
    Start("IJ-700", "Ink_Dry", {"--fault", "busy"});
    TInkDry dialog;
    dialog.show();
    // Drops whatever the read at show reported, so that the next check sees the message of the set
    // alone.
    m_Boxes.Clear();
    dialog.btnSet->click();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.WaitingForPrinterWork});
    // Covers the opening too: neither the read at show nor the set got a stream through to the
    // busy printer.
    EXPECT_TRUE(Log().isEmpty());
}

TEST_F(FunctionDialogs, InquiryShowsInkAndPagesOfTheModel)
{
    struct Case { const char *model; bool redInk; bool redPages; };
    for (const Case &c : {Case{"IJ-700", true, false}, Case{"IJ-930", true, true}, Case{"IJ-520", false, false}}) {
        SCOPED_TRACE(c.model);
        // The ink levels are the same for each model, so a difference in the fields comes from the
        // model. IJ-520 is given 35 for red as well, yet its red field must be hidden and empty.
        Start(c.model, "Ink_Inquiry", {"--ink-black", "80", "--ink-red", "35"});
        TInquiry dialog;
        dialog.show();
        EXPECT_TRUE(m_Boxes.Boxes.isEmpty()) << qPrintable(m_Boxes.Texts().join(" | "));
        EXPECT_EQ(dialog.edtBInk->text(), "80%");
        EXPECT_EQ(dialog.edtRInk->isVisible(), c.redInk);
        EXPECT_EQ(dialog.edtRInk->text(), c.redInk ? "35%" : "");
        EXPECT_EQ(dialog.edtRedPage->isVisible(), c.redPages);
        EXPECT_EQ(dialog.edtBoxPage->text(), "0");
        EXPECT_EQ(dialog.edtTPage->text(), "0");
    }
}

TEST_F(FunctionDialogs, InquiryEmptyBoxNeedsNoExchange)
{
    Start("IJ-700", "Ink_Inquiry", {"--ink-black", "0"});
    TInquiry dialog;
    dialog.show();
    EXPECT_EQ(dialog.edtBInk->text(), "0%");
    // count compares whole entries. The 07 07 query is not sent at all, although the field above
    // shows 0%, while the 07 0A query goes out exactly once.
    EXPECT_EQ(Log().count("1B 1D 1E 12 07 07 1B 1D 1F"), 0);
    EXPECT_EQ(Log().count("1B 1D 1E 12 07 0A 1B 1D 1F"), 1);
}

TEST_F(FunctionDialogs, ClockShowsTheEmulatorsTimeAndSetsIt)
{
    Start("IJ-700", "Ink_Timer");
    TTime dialog;
    dialog.show();
    const QString shown = dialog.pnlDate->text();
    // The Unix epoch here would mean that a zero time was displayed instead of the printer's.
    EXPECT_NE(shown, "1970\\01\\01 00:00:00");
    EXPECT_TRUE(shown.startsWith(QString::number(QDate::currentDate().year()))) << qPrintable(shown);
    dialog.btnSetDate->click();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.mSetTime});
    const QStringList log = Log();
    // The read at show and the set. The size is asserted because log[1] is indexed next.
    ASSERT_EQ(log.size(), 2);
    // The bytes between the two ends carry the time and change from run to run, so only the fixed
    // start and end are compared.
    EXPECT_TRUE(log[1].startsWith("1B 1D 1E 10 1D ") && log[1].endsWith(" 1B 1D 1F 1B 1D 1E 11 01 1B 1D 1F"));
}

TEST_F(FunctionDialogs, LockSendsEachPress)
{
    Start("IJ-700", "Ink_Lock");
    TLock dialog;
    dialog.show();
    dialog.btnMonitorLock->click();
    dialog.btnMonitorLock->click();
    dialog.btnPaperBoxOpen->click();
    EXPECT_EQ(m_Boxes.Texts(), (QStringList{g_GlobalString.InkFinish, g_GlobalString.InkFinish, g_GlobalString.InkFinish}));
    // Both presses of btnMonitorLock send the same bytes: the program does not toggle a state of
    // its own between them. Nothing is read at show, so the log starts with the first press.
    EXPECT_EQ(Log(), (QStringList{"1B 1D 1E 10 38 02 05 00 1B 1D 1F", "1B 1D 1E 10 38 02 05 00 1B 1D 1F",
                                  "1B 1D 1E 10 38 01 03 1B 1D 1F"}));
}

TEST_F(FunctionDialogs, AlignmentSetsAndConfirms)
{
    Start("IJ-700", "Ink_Adjust");
    TfrmInkSet dialog;
    dialog.show();
    // On this model the slider position is the value plus 10.
    EXPECT_EQ(dialog.trckbrAdjust->value(), 10);   // value 0
    EXPECT_TRUE(dialog.chkQuality->isVisible());
    dialog.trckbrAdjust->setValue(7);
    ASSERT_TRUE(dialog.btnSet->isEnabled());
    dialog.btnSet->click();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterSuccessI});
    EXPECT_EQ(dialog.trckbrAdjust->value(), 7);
    // Entry 0 is the read at show, entry 1 the set. Position 7 is 7 - 10 = -3, sent as the two's
    // complement byte FD between the commands 10 00 00 and 10 00 01. value(1) gives an empty
    // string when there is no such entry, so a lost set fails the comparison and does not stop the
    // run.
    EXPECT_EQ(Log().value(1),
              "1B 1D 1E 10 00 00 1B 1D 1F 1B 1D 1E 11 02 01 FD 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F");
    m_Boxes.Clear();
    dialog.chkDraft->click();   // mode 1: its own value is read
    EXPECT_EQ(Log().last(), "1B 1D 1E 12 02 01 00 1B 1D 1F");
    dialog.btnPrn->click();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.Adjust});
    EXPECT_EQ(Log().last(), "1B 1D 1E 10 10 01 00 1B 1D 1F");
}

TEST_F(FunctionDialogs, AlignmentOnK1B2UsesTheResolutionList)
{
    // This model shows cbbDPI and btnResult where the IJ-700 shows the check boxes, and its slider
    // range depends on the chosen resolution.
    Start("IJ-520", "Ink_Adjust");
    TfrmInkSet dialog;
    dialog.show();
    EXPECT_TRUE(dialog.cbbDPI->isVisible());
    EXPECT_FALSE(dialog.chkNormal->isVisible());
    EXPECT_TRUE(dialog.btnResult->isVisible());
    EXPECT_EQ(dialog.trckbrAdjust->maximum(), 12);
    // The handler is called directly with index 4. It has to come before setValue(16): a slider
    // clamps to its maximum, so under the earlier limit of 12 the value would become 12.
    dialog.cbbDPIChange(4);
    EXPECT_EQ(dialog.trckbrAdjust->maximum(), 16);
    EXPECT_EQ(dialog.PrintMode(), 5);
    dialog.trckbrAdjust->setValue(16);
    dialog.btnSet->click();
    // Here the position is sent without an offset: 16 goes out as 10 hex. Index 4 travels as 04 in
    // this stream and in the one of btnResult, although PrintMode() is 5.
    EXPECT_EQ(Log().value(1),
              "1B 1D 1E 10 00 00 1B 1D 1F 1B 1D 1E 11 02 04 10 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F");
    EXPECT_EQ(dialog.trckbrAdjust->value(), 16);
    dialog.btnResult->click();
    EXPECT_EQ(Log().last(), "1B 1D 1E 10 10 02 04 1B 1D 1F");
}

TEST_F(FunctionDialogs, VerticalFineAndCoarse)
{
    // One dialog class serves both items: Ink_Horizontal2 brings up grpType1 with trckbrpValue,
    // Ink_Horizontal the slider trckbrpValue2.
    Start("IJ-700", "Ink_Horizontal2");
    {
        THorizontal fine;
        fine.show();
        EXPECT_TRUE(fine.grpType1->isVisible());
        EXPECT_FALSE(fine.grpType2->isVisible());
        fine.trckbrpValue->setValue(-2);
        fine.btnSet->click();
        EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterSuccessI});
        EXPECT_EQ(fine.trckbrpValue->value(), -2);
    }
    Start("IJ-700", "Ink_Horizontal");
    THorizontal coarse;
    coarse.show();
    EXPECT_EQ(coarse.trckbrpValue2->value(), 6);
    coarse.trckbrpValue2->setValue(1);
    coarse.btnSet->click();
    EXPECT_EQ(coarse.trckbrpValue2->value(), 1);
    // 6A FF, read low byte first as a signed 16-bit number, is -150; the slider stands five
    // positions below the 6 it opened at.
    EXPECT_TRUE(Log().contains("1B 1D 1E 11 31 00 6A FF 1B 1D 1F 1B 1D 1E 10 00 01 1B 1D 1F"));
}

TEST_F(FunctionDialogs, NormalSetShowsTheReplyOfOneSend)
{
    Start("IJ-520", "NormalSet");
    TNormalSet dialog;
    dialog.show();
    EXPECT_TRUE(Log().isEmpty());   // nothing is read when it opens
    dialog.btnSet->click();
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty()) << qPrintable(m_Boxes.Texts().join(" | "));
    // Four reply bytes, each written as two hex digits and a space, hence the space at the end.
    EXPECT_EQ(dialog.lblReturn->text(), "00 00 00 00 ");
    EXPECT_EQ(DesktopLook::WithoutMnemonic(dialog.btnCancel->text()), g_GlobalString.ParametersBtnReturn);
    // The button named Set sends a single query here, and its reply is what the label shows.
    EXPECT_EQ(Log(), QStringList{"1B 1D 1E 12 07 05 1B 1D 1F"});
}

// A read that fails is told once, as the read it was (not as a failed set
// followed by a second box), at show and on Read; AffirmReadDisable keeps
// it quiet. A set whose read-back fails says the set is not confirmed.
TEST_F(FunctionDialogs, FailedReadIsToldOnceAsARead)
{
    for (const bool affirmReadDisable : {false, true}) {
        SCOPED_TRACE(affirmReadDisable ? "AffirmReadDisable" : "reads confirmed");
        // The same expectation holds for each read below: one box, or none when the scheme turns
        // the confirmation off.
        const QStringList readFailed =
            affirmReadDisable ? QStringList() : QStringList{g_GlobalString.PrinterStatusError};
        Start("IJ-700", "Ink_Dry", {"--fault", "truncate=4"});
        // Must stand between Start and show: Start loads the scheme anew, and the dialog already
        // reads while it is being shown. That is why it is repeated after each Start.
        g_SchemeOptions->SetAffirmReadDisableStatus(affirmReadDisable);
        {
            TInkDry dialog;
            dialog.show();
            EXPECT_EQ(m_Boxes.Texts(), readFailed);
            m_Boxes.Clear();
            dialog.btnRead->click();
            EXPECT_EQ(m_Boxes.Texts(), readFailed);
            m_Boxes.Clear();
        }
        Start("IJ-700", "Ink_Adjust", {"--fault", "truncate=4"});
        g_SchemeOptions->SetAffirmReadDisableStatus(affirmReadDisable);
        {
            TfrmInkSet dialog;
            dialog.show();
            EXPECT_EQ(m_Boxes.Texts(), readFailed);
            m_Boxes.Clear();
            dialog.trckbrAdjust->setValue(12);
            dialog.btnSet->click();
            // The set itself goes through in both rounds; only its read-back fails. With the
            // confirmation off that counts as success, otherwise the user is told it could not be
            // affirmed.
            EXPECT_EQ(m_Boxes.Texts(), QStringList{affirmReadDisable ? g_GlobalString.SetPrinterSuccessI
                                                                     : g_GlobalString.SetPrinterCantAffirm});
            m_Boxes.Clear();
        }
        Start("IJ-700", "Ink_Horizontal2", {"--fault", "truncate=4"});
        g_SchemeOptions->SetAffirmReadDisableStatus(affirmReadDisable);
        {
            THorizontal dialog;
            dialog.show();
            EXPECT_EQ(m_Boxes.Texts(), readFailed);
            m_Boxes.Clear();
        }
    }
}

// While a slow read runs the dialog keeps painting (timers fire), clicks
// on it are dropped rather than queued, and an Escape pressed meanwhile
// closes the dialog once the read has ended.
TEST_F(FunctionDialogs, ClicksDuringASlowReadAreDroppedAndEscapeWaitsForItsEnd)
{
    Start("IJ-700", "Ink_Dry", {"--fault", "delay=600"});
    TInkDry dialog;
    dialog.show();
    m_Boxes.Clear();
    // Taken after show, so the opening read is not counted.
    const qsizetype before = Log().size();
    bool ranDuringRead = false;
    // Armed before the click below, because that click returns only when the read is over. 150 ms
    // falls well inside the delay of 600.
    QTimer::singleShot(150, &dialog, [&] {
        ranDuringRead = TExchangeGuard::IsBusy(&dialog);
        QTest::mouseClick(dialog.btnRead, Qt::LeftButton);
        QTest::mouseClick(dialog.btnRead, Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(dialog.btnRead, Qt::LeftButton);
    EXPECT_TRUE(ranDuringRead);
    EXPECT_EQ(Log().size(), before + 1);   // one read, the other clicks dropped
    // The Escape is acted on after the read, perhaps not yet when the click returns, so the
    // closing is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 3000));
    // Longer than the delay of one read, so a click that had merely been queued would have reached
    // the log by now.
    QTest::qWait(700);
    EXPECT_EQ(Log().size(), before + 1);   // and not carried out later
}

// A red box figure above what the printer counts says why it is not shown.
TEST_F(FunctionDialogs, RedBoxFigureAboveTheRangeSaysWhy)
{
    // The file is deleted together with this object, so it stays a local of the whole test. It is
    // closed before Start to have its content on disk when the emulator opens it.
    QTemporaryFile state;
    ASSERT_TRUE(state.open());
    state.write("pages-red-box=1500000\npages-black-box=7\n");
    state.close();
    Start("IJ-930", "Ink_Inquiry", {"--state", state.fileName()});
    TInquiry dialog;
    dialog.show();
    ASSERT_TRUE(dialog.edtRedPage->isVisible());
    EXPECT_EQ(dialog.edtRedPage->text(), ProgramText(TProgramText::RedPagesNotCounted));
    // The black count from the same state file is still shown as a number; the red figure alone is
    // replaced by the text.
    EXPECT_EQ(dialog.edtBoxPage->text(), "7");
}

} // namespace
