// SPDX-License-Identifier: Apache-2.0
// The item setting dialog offscreen, on a spooler double and a scripted
// driver: layouts by title count, the value shown from a read, the choice,
// the set with every outcome and the close rules.

#include "UiTestSupport.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/FakeClock.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/LinkLabel.h"
#include "ui/main/RuleTitleList.h"
#include "ui/main/RuleTitleModel.h"
#include "ui/main/SetItem.h"
#include "ui/main/WindowFrame.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace uitest;
using namespace SetItemRules;

namespace {

// Drives TfrmSetItem from opening to close and checks the requests sent, the message boxes raised
// and the widget state left behind. Show loads a one-item scheme, resets the globals and only then
// opens the dialog, because the dialog works from that shared state. On the base page, opening
// reads the value through m_Driver, a user action picks a row, and btnSetClick writes the value
// and reads it back. Tests therefore set ItemValue or a failure flag before the step that uses it,
// and clear Requests or Boxes to separate the opening from the action under test.
const QString kPrinter = QStringLiteral("RV218");
const QString kPort = QStringLiteral("socket://127.0.0.1:9100");

// Builds a rule with one entry per row, values counted from 0 and titles from 1, so row 23 reads
// Flag 24. The separator is two characters, a backslash and the letter r, not a carriage return.
QString MaskRule(int rows)
{
    QStringList entries;
    for (int i = 0; i < rows; ++i)
        entries.append(QStringLiteral("%1=Flag %2").arg(i).arg(i + 1));
    return entries.join(QStringLiteral("\\r"));
}

// GoogleTest makes a new fixture for each test, so a failure flag or ItemValue set in one test
// does not reach the next. Within a test the doubles persist over several Show calls, and what
// they recorded adds up until it is cleared.
class SetItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeStringsOnce();
        // The name must be the one Show hands to ResetState, since the dialog looks for that
        // printer in the spooler double.
        m_Spooler.AddPrinter(kPrinter, kPort);
    }

    // A dialog on item 0 = `item` of the base page (or the maintenance page
    // 99), shown (which reads its value).
    std::unique_ptr<TfrmSetItem> Show(const TItemSpec &item, const QString &globals = QString(),
                                      int runMode = 100, uint8_t page = 100)
    {
        // Only page 99 puts the item in the maintenance section; any other value gives the base
        // section.
        const bool maintenance = page == 99;
        const QString text = GlobalSection(globals) + PageEntries()
            + ItemList(maintenance ? QStringLiteral("MaintenanceSection") : QStringLiteral("BaseSection"),
                       maintenance ? QStringLiteral("MaintenanceItem%.2d") : QStringLiteral("BaseItem%.2d"),
                       {item});
        // The fixture holds one scheme at a time: a second Show in the same test replaces it, even
        // while a dialog from the first is still open.
        m_Scheme = std::make_unique<TSchemeFile>(text);
        LoadScheme(m_Scheme->Path());
        ResetState(kPrinter, runMode);
        // Assigned after ResetState and before the constructor runs, so the page passed in is the
        // one the dialog finds.
        g_byPage = page;
        auto dialog = std::make_unique<TfrmSetItem>();
        dialog->show();
        return dialog;
    }

    // Gives a complete item that varies in rule, value length and icon. parameterCount matches the
    // number of value bytes: 1 for the plain rules, 2 for the wide ranges, 3 for a mask of 24
    // flags. The fixed Title is what the window title and the note texts are checked against.
    static TItemSpec Item(const QString &rule, int parameterCount = 1,
                          const QString &icon = QStringLiteral("01_LINE_SPACING"))
    {
        TItemSpec item;
        item.Name = QStringLiteral("Spacing");
        item.Title = QStringLiteral("Line spacing");
        item.Icon = icon;
        item.Rule = rule;
        item.ParameterCount = parameterCount;
        return item;
    }

    TFakeSpooler m_Spooler;
    // Answers reads from ItemValue and keeps each request in order in Requests; FailReads and
    // FailWrites make the matching step fail.
    TScriptedDriver m_Driver;
    TMessageRecorder m_Boxes;
    // Stands in for real time, so a wait such as SleepBeforeRead can be measured without the test
    // itself taking that long.
    TFakeClockScope m_Clock;
    // Held by the fixture rather than by Show, because a test may still need Path() after the
    // dialog is open.
    std::unique_ptr<TSchemeFile> m_Scheme;
};

} // namespace

// Three things vary here: the number of titles, the length of the list and whether several rows
// may be chosen. The list heights cover both sides of the step after 10 titles, and the mask case
// has its own height whatever its count.
TEST_F(SetItemTest, LayoutFollowsTheNumberOfTitles)
{
    const struct {
        const char *rule;
        int parameterCount;
        TShowMode mode;
        int outerHeight;       // before growth
        int minPanel;          // the panel grows to at least this
        bool multiSelect;
    } cases[] = {
        {"0=OFF\\r1=ON", 1, smRadio, 242, 78, false},
        {"0=A\\r1=B\\r2=C", 1, smRadio, 263, 78, false},
        {"0=A\\r1=B\\r2=C\\r3=D", 1, smList, 260, 100, false},
        {"", 1, smList, 260, 100, false},
        {"0=1\\r1=2\\r2=3\\r3=4\\r4=5\\r5=6\\r6=7\\r7=8\\r8=9\\r9=10\\r10=11", 1, smList, 330, 100, false},
        {nullptr, 3, smList, 320, 100, true},
    };
    for (const auto &c : cases) {
        // A null rule stands for the 24-flag mask, which is built at run time and so cannot sit in
        // the table.
        const QString rule = c.rule ? QString::fromLatin1(c.rule) : MaskRule(24);
        auto dialog = Show(Item(rule, c.parameterCount));
        const QString what = rule.left(30);
        EXPECT_EQ(dialog->ShowMode(), c.mode) << qPrintable(what);
        // Takes the 36 and 90 outside the panel off the dialog height, so a minimum panel of 78
        // means a dialog at least 204 high.
        const int panel = dialog->height() - 36 - 90;
        EXPECT_GE(panel, c.minPanel) << qPrintable(what);
        // The dialog keeps its designed height unless the panel was too low.
        if (panel > c.minPanel)
            EXPECT_EQ(dialog->height(), WindowFrame::ClientHeight(c.outerHeight)) << qPrintable(what);
        // isHidden reports the widget's own hidden flag, so the result does not depend on whether
        // a parent is on screen.
        EXPECT_EQ(dialog->pnlType1->isHidden(), c.mode != smRadio) << qPrintable(what);
        EXPECT_EQ(dialog->pnlType2->isHidden(), c.mode != smList) << qPrintable(what);
        EXPECT_TRUE(dialog->pnlType3->isHidden()) << qPrintable(what);
        EXPECT_EQ(dialog->lst2->selectionMode() == QAbstractItemView::MultiSelection, c.multiSelect);
        // These buttons belong to the maintenance layout and must stay out of sight on the base
        // page in both the radio and the list layout.
        for (QPushButton *hidden : {dialog->btnInkset, dialog->btnBack, dialog->btnNext, dialog->btnClean})
            EXPECT_TRUE(hidden->isHidden()) << qPrintable(hidden->objectName());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Line spacing"));
        EXPECT_EQ(dialog->lblInfo->text(), QStringLiteral("Note of Line spacing"));
    }
}

TEST_F(SetItemTest, RadioAndListCarryTheTitles)
{
    auto radio = Show(Item(QStringLiteral("0=OFF\\r1=ON\\r2=Auto")));
    ASSERT_EQ(radio->rg1Buttons->buttons().size(), 3);
    // The ids in the button group are title indexes, which lets a test pick a choice by its row:
    // button 2 is the third title.
    EXPECT_EQ(radio->rg1Buttons->button(2)->text(), QStringLiteral("Auto"));
    EXPECT_EQ(radio->rg1->title(), g_GlobalString.ParametersTitle);

    // The same list widget serves both kinds of choice, so the tooltip is what tells the user
    // whether one row or several can be taken.
    auto mask = Show(Item(MaskRule(24), 3));
    ASSERT_EQ(mask->lst2->count(), 24);
    EXPECT_EQ(mask->lst2->text(23), QStringLiteral("Flag 24"));
    EXPECT_EQ(mask->lst2->toolTip(), g_GlobalString.CanSelectMultiItem);
    auto list = Show(Item(QStringLiteral("0=A\\r1=B\\r2=C\\r3=D")));
    EXPECT_EQ(list->lst2->toolTip(), g_GlobalString.CanSelectAnItem);
}

// Covers the three forms of the maintenance page: a plain action, a change guide and a check. Each
// form needs its own Show, because the buttons are laid out for the item the dialog opens on.
TEST_F(SetItemTest, MaintenanceItemsShowThePictureLayoutWithoutReading)
{
    TItemSpec item = Item(QStringLiteral("0=Start"), 1, QStringLiteral("Ink_Clean"));
    item.Name = QStringLiteral("Ink_Clean");
    auto dialog = Show(item, QString(), 99, 99);
    EXPECT_EQ(dialog->ShowMode(), smPicture);
    // The single title is chosen from the start, so index 0 here does not come from the printer;
    // the empty request list below confirms that nothing was read.
    EXPECT_EQ(dialog->ValueIndex(), 0);
    EXPECT_TRUE(m_Driver.Requests.isEmpty());
    EXPECT_EQ(dialog->height(), WindowFrame::ClientHeight(390));
    EXPECT_FALSE(dialog->pnlType3->isHidden());
    EXPECT_TRUE(dialog->btnSet->isHidden());
    EXPECT_TRUE(dialog->btnDefault->isHidden());
    EXPECT_FALSE(dialog->btnInkset->isHidden());
    // A lone action button sits at 108. In the guide further down, four buttons share the row in
    // steps of 80: 20, 100, 180 and 260.
    EXPECT_EQ(dialog->btnInkset->x(), 108);
    EXPECT_TRUE(dialog->btnClean->isHidden());
    EXPECT_EQ(dialog->lblInfo->text(), QStringLiteral("Explain Line spacing"));

    item.Name = QStringLiteral("Ink_Changehead");
    item.Icon = QStringLiteral("Ink_Changehead");
    auto guide = Show(item, QString(), 99, 99);
    EXPECT_FALSE(guide->btnBack->isHidden());
    // The guide opens on its first step with Back and the action button both disabled, although
    // they are shown.
    EXPECT_FALSE(guide->btnBack->isEnabled());
    EXPECT_EQ(guide->btnBack->x(), 20);
    EXPECT_EQ(guide->btnNext->x(), 100);
    EXPECT_EQ(guide->btnInkset->x(), 180);
    EXPECT_FALSE(guide->btnInkset->isEnabled());
    EXPECT_EQ(guide->btnCancel->x(), 260);

    item.Name = QStringLiteral("Ink_Holecheck");
    item.Icon = QStringLiteral("Ink_Holecheck");
    auto check = Show(item, QString(), 99, 99);
    EXPECT_FALSE(check->btnClean->isHidden());
    // The button text may carry a shortcut marker, which has to be removed before it can equal the
    // plain string.
    EXPECT_EQ(DesktopLook::WithoutMnemonic(check->btnInkset->text()), g_GlobalString.btnInkPrn);
}

// A rule may list the same value twice. With the values 0, 1, 1, 2 and a printer value of 1, rows
// 1 and 2 both match and row 2 wins, so PrinterItemValue is 1 while ValueIndex is 2.
TEST_F(SetItemTest, ThePrinterValueSelectsTheLaterOfEqualRuleValues)
{
    m_Driver.ItemValue = QByteArray::fromHex("01");
    auto list = Show(Item(QStringLiteral("0=A\\r1=B\\r1=C\\r2=D")));
    EXPECT_EQ(list->PrinterItemValue(), 1);
    EXPECT_EQ(list->ValueIndex(), 2);
    ASSERT_EQ(list->lst2->selectedRows().size(), 1);
    EXPECT_EQ(list->lst2->text(list->lst2->selectedRows().first()), QStringLiteral("C"));
    // Showing the printer's own value is not a change by the user, so Set stays disabled after
    // opening.
    EXPECT_FALSE(list->btnSet->isEnabled());

    auto radio = Show(Item(QStringLiteral("1=X\\r1=Y\\r2=Z")));
    EXPECT_EQ(radio->RadioIndex(), 1);
    // The read sent a get of one item through the driver channel.
    EXPECT_EQ(m_Driver.Requests.last(), QByteArray::fromHex("1B1D1E05030120 1B1D1F"));
}

TEST_F(SetItemTest, MaskValueSelectsItsRows)
{
    m_Driver.ItemValue = QByteArray::fromHex("800001");
    auto dialog = Show(Item(MaskRule(24), 3));
    // For a mask item ValueIndex holds the whole mask, not a row number. The first value byte is
    // the highest, so 80 00 01 becomes 0x800001 and selects rows 0 and 23.
    EXPECT_EQ(dialog->ValueIndex(), 0x800001);
    QList<int> rows;
    for (int row = 0; row < 24; ++row)
        if (dialog->lst2->isRowSelected(row))
            rows.append(row);
    EXPECT_EQ(rows, (QList<int>{0, 23}));
}

TEST_F(SetItemTest, UnknownValueSelectsNothingAndSetAsksForAChoice)
{
    m_Driver.ItemValue = QByteArray::fromHex("07");
    auto dialog = Show(Item(QStringLiteral("0=OFF\\r1=ON")));
    EXPECT_EQ(dialog->ValueIndex(), kNoChoice);
    EXPECT_EQ(dialog->RadioIndex(), -1);
    // The opening read has already been recorded, so the count is taken now to show that the
    // refused Set adds no request.
    const int requests = m_Driver.Requests.size();
    // The handler is called directly, so this path runs whether or not btnSet is enabled; a click
    // on a disabled button would do nothing.
    dialog->btnSetClick();
    ASSERT_EQ(m_Boxes.Boxes.size(), 1);
    EXPECT_EQ(m_Boxes.Boxes.first().Text, g_GlobalString.HaveToSelectAnItem);
    EXPECT_EQ(m_Boxes.Boxes.first().IconKind, MessageBox::Icon::Error);
    EXPECT_EQ(m_Driver.Requests.size(), requests);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(SetItemTest, UnreadableValueWarnsUnlessAffirmReadDisable)
{
    m_Driver.FailReads = true;
    // The returned dialog is destroyed at the end of this statement, but the box raised while it
    // opened stays in the recorder.
    Show(Item(QStringLiteral("0=OFF\\r1=ON")));
    ASSERT_EQ(m_Boxes.Boxes.size(), 1);
    EXPECT_EQ(m_Boxes.Boxes.first().Text, g_GlobalString.PrinterStatusError);
    EXPECT_EQ(m_Boxes.Boxes.first().Caption, g_GlobalString.ErrorTitle);
    // Without this, the box from the first dialog would make the second check fail.
    m_Boxes.Clear();
    Show(Item(QStringLiteral("0=OFF\\r1=ON")), QStringLiteral("AffirmReadDisable=1"));
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty());
}

TEST_F(SetItemTest, SuccessfulSetSendsOneFrameAndCloses)
{
    auto dialog = Show(Item(QStringLiteral("0=OFF\\r1=ON")));
    // Drops the read made on opening, so the first request left to check is the write.
    m_Driver.Requests.clear();
    dialog->rg1Buttons->button(1)->click();
    EXPECT_TRUE(dialog->btnSet->isEnabled());
    // The read-back is answered from ItemValue, so the double must hold the value about to be
    // written, as a printer that accepted it would.
    m_Driver.ItemValue = QByteArray::fromHex("01");
    dialog->btnSetClick();
    // One request carries the whole write, with the value between an opening and a closing
    // sequence; the other is the read-back.
    ASSERT_EQ(m_Driver.Requests.size(), 2);
    EXPECT_EQ(m_Driver.Requests.first(),
              QByteArray::fromHex("1B1D1E05011B1D1F 1B1D1E0620 01 1B1D1F 1B1D1E05021B1D1F"));
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterSuccessI});
    EXPECT_EQ(m_Boxes.Boxes.first().IconKind, MessageBox::Icon::Information);
    EXPECT_TRUE(dialog->HasSetPrinter());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

// Set: one write of the set frame, then SleepBeforeRead, then the read-back.
TEST_F(SetItemTest, SetWaitsSleepBeforeReadBetweenWriteAndReadBack)
{
    // The wait is changed in the scheme text itself, so this test builds and loads its scheme by
    // hand instead of calling Show.
    QString globals = GlobalSection();
    globals.replace(QStringLiteral("SleepBeforeRead=0"), QStringLiteral("SleepBeforeRead=700"));
    m_Scheme = std::make_unique<TSchemeFile>(
        globals + PageEntries()
        + ItemList(QStringLiteral("BaseSection"), QStringLiteral("BaseItem%.2d"),
                   {Item(QStringLiteral("0=OFF\\r1=ON"))}));
    LoadScheme(m_Scheme->Path());
    // A replace that finds no match leaves the text as it was without any error, so this stops the
    // test early if the default line ever changes.
    ASSERT_EQ(g_SchemeOptions->GlobalInfos().SleepBeforeRead, 700u);
    ResetState(kPrinter, 100);
    TfrmSetItem dialog;
    dialog.show();
    dialog.rg1Buttons->button(1)->click();
    m_Driver.Requests.clear();
    m_Driver.ItemValue = QByteArray::fromHex("01");

    // Time slept, by the number of requests sent when the sleep happened.
    QMap<int, uint64_t> slept;
    // Starting from the current tick count keeps any time that passed while the dialog opened out
    // of the sums.
    uint64_t last = m_Clock.clock().TickCount();
    // Each advance is booked under the number of requests sent so far: key 0 is time before the
    // write, key 1 time between the write and the read-back. Only the difference from the previous
    // call is added, so several short sleeps sum up to the full wait.
    m_Clock.clock().SetOnAdvance([&](uint64_t now) {
        slept[int(m_Driver.Requests.size())] += now - last;
        last = now;
    });
    dialog.btnSetClick();
    // The callback refers to slept and last, which end with this test body, while the clock lives
    // on in the fixture, so it has to be removed first.
    m_Clock.clock().SetOnAdvance(nullptr);

    ASSERT_EQ(m_Driver.Requests.size(), 2);
    EXPECT_TRUE(m_Driver.Requests.at(0).startsWith(QByteArray::fromHex("1B1D1E05011B1D1F")));
    EXPECT_EQ(m_Driver.Requests.at(1), QByteArray::fromHex("1B1D1E05030120 1B1D1F"));
    EXPECT_EQ(slept.value(0), 0u);
    // The full 700 must fall after the first request and before the second; a wait on the other
    // side of either one would land under another key.
    EXPECT_EQ(slept.value(1), 700u);
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterSuccessI});
}

// Walks the three ways a Set can go without a confirmed read-back. Only a refused write counts as
// not having set the printer. A failed read-back keeps the dialog open with a timeout message,
// unless AffirmReadDisable is 1, in which case the write alone counts as success.
TEST_F(SetItemTest, SetOutcomes)
{
    const struct {
        const char *what;
        const char *globals;
        bool failWrite;
        bool failReadBack;
        const char *message;   // key of the box shown
        bool closes;
    } cases[] = {
        {"write refused", "", true, false, "SetPrinterFail", false},
        {"read-back fails", "", false, true, "SetPrinterTimeout", false},
        {"read-back fails, AffirmReadDisable", "AffirmReadDisable=1", false, true, "SetPrinterSuccessI", true},
    };
    for (const auto &c : cases) {
        // The flags are still set from the previous case, and the opening read must succeed, so
        // both are cleared before Show and set again only after it.
        m_Driver.FailWrites = false;
        m_Driver.FailReads = false;
        auto dialog = Show(Item(QStringLiteral("0=OFF\\r1=ON")), QString::fromLatin1(c.globals));
        m_Boxes.Clear();
        dialog->rg1Buttons->button(0)->click();
        m_Driver.FailWrites = c.failWrite;
        m_Driver.FailReads = c.failReadBack;
        dialog->btnSetClick();
        // The table holds keys because the texts are known only at run time; a key other than the
        // first two falls through to the success text.
        const QString expected = c.message == QLatin1String("SetPrinterFail") ? g_GlobalString.SetPrinterFail
            : c.message == QLatin1String("SetPrinterTimeout")                 ? g_GlobalString.SetPrinterTimeout
                                                                              : g_GlobalString.SetPrinterSuccessI;
        EXPECT_EQ(m_Boxes.Texts(), QStringList{expected}) << c.what;
        // value(0) yields an empty entry when no box was shown, so a missing box is reported as a
        // failure instead of stopping the program.
        EXPECT_EQ(m_Boxes.Boxes.value(0).Caption, g_GlobalString.HintTitle) << c.what;
        EXPECT_EQ(dialog->isVisible(), !c.closes) << c.what;
        // A timeout still counts as set, since the write went out even though its result could not
        // be read.
        EXPECT_EQ(dialog->HasSetPrinter(), !c.failWrite) << c.what;
        // After a write the panel and buttons are usable again, Set is not.
        EXPECT_TRUE(dialog->pnlTop->isEnabled()) << c.what;
        EXPECT_TRUE(dialog->btnCancel->isEnabled()) << c.what;
        EXPECT_TRUE(dialog->btnDefault->isEnabled()) << c.what;
        EXPECT_FALSE(dialog->btnSet->isEnabled()) << c.what;
    }
}

TEST_F(SetItemTest, MaskRowsAreSentAsFlagBytes)
{
    // A mask of zero opens with no row selected, so the two rows set below are the only flags in
    // the result.
    m_Driver.ItemValue = QByteArray::fromHex("000000");
    TItemSpec item = Item(MaskRule(24), 3);
    auto dialog = Show(item);
    dialog->lst2->setRowSelected(0, true);
    dialog->lst2->setRowSelected(23, true);
    EXPECT_EQ(dialog->ValueIndex(), 0x800001);
    m_Driver.Requests.clear();
    m_Driver.ItemValue = QByteArray::fromHex("800001");
    dialog->btnSetClick();
    ASSERT_FALSE(m_Driver.Requests.isEmpty());
    // The write has further sequences before and after the value, so this looks only for the part
    // with the flag bytes: rows 0 and 23 give 80 00 01.
    EXPECT_TRUE(m_Driver.Requests.first().contains(QByteArray::fromHex("1B1D1E0620 800001 1B1D1F")));
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterSuccessI});
}

// The user's choice in the list, by mouse or keyboard, is the row selected.
TEST_F(SetItemTest, ListChoiceFollowsClicksAndKeys)
{
    m_Driver.ItemValue = QByteArray::fromHex("07");   // matches nothing
    auto dialog = Show(Item(QStringLiteral("0=A\\r1=B\\r2=C\\r3=D")));
    ASSERT_EQ(dialog->ValueIndex(), kNoChoice);
    TRuleTitleList *list = dialog->lst2;
    // Item views take mouse events on their viewport, and visualRect is in viewport coordinates,
    // so the click must go there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(dialog->ValueIndex(), 2);
    EXPECT_TRUE(dialog->btnSet->isEnabled());
    list->setFocus();
    // The keys start from the row clicked before: Down moves from 2 to 3, and Home goes back to 0.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dialog->ValueIndex(), 3);
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(dialog->ValueIndex(), 0);
}

TEST_F(SetItemTest, DefaultButtonSelectsTheDefault)
{
    TItemSpec item = Item(QStringLiteral("0=A\\r1=B\\r2=C\\r3=D"));
    // The values of this rule equal their row numbers, so a default of 3 is row 3.
    item.Default = 3;
    auto dialog = Show(item);
    dialog->btnDefaultClick();
    EXPECT_EQ(dialog->ValueIndex(), 3);
    // The current row must move with the selection, or the arrow keys would continue from the old
    // place.
    EXPECT_EQ(dialog->lst2->currentRow(), 3);
    EXPECT_TRUE(dialog->btnSet->isEnabled());
}

TEST_F(SetItemTest, OffLinePrinterIsNotFoundAndCancelCloses)
{
    // Registers the same printer again, this time off-line, before the dialog opens and looks for
    // it.
    m_Spooler.AddPrinter(kPrinter, kPort, true);
    auto dialog = Show(Item(QStringLiteral("0=OFF\\r1=ON")));
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.PrinterNotFound});
    // Cleared so that the second message can only come from Cancel, which reports the missing
    // printer again but still closes the dialog.
    m_Boxes.Clear();
    dialog->btnCancelClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.PrinterNotFound});
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SetItemTest, CancelClosesAnIdlePrinter)
{
    auto dialog = Show(Item(QStringLiteral("0=OFF\\r1=ON")));
    dialog->btnCancelClick();
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    // Closing by Cancel gives Rejected, where a successful Set gives Accepted.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(SetItemTest, WebLabelHiddenForZero)
{
    auto hidden = Show(Item(QStringLiteral("0=OFF\\r1=ON")), QStringLiteral("WebAddress=0"));
    EXPECT_TRUE(hidden->lblWeb->isHidden());
    auto shown = Show(Item(QStringLiteral("0=OFF\\r1=ON")),
                      QStringLiteral("WebAddress=https://shop.example.com"));
    EXPECT_FALSE(shown->lblWeb->isHidden());
    EXPECT_EQ(shown->lblWeb->text(), QStringLiteral("https://shop.example.com"));
}

// Run mode 1 is the case that exports, and 100 is the control: the same steps must leave the file
// in place there, which shows that the removal depends on the mode.
TEST_F(SetItemTest, SingleItemModeExportsAfterAWriteOnClose)
{
    // The printer is not on USB, so the export only removes an old file:
    // enough to see that it ran.
    for (int mode : {1, 100}) {
        auto dialog = Show(Item(QStringLiteral("0=OFF\\r1=ON")), QString(), mode);
        g_strPrinterFileBase = m_Scheme->Path() + QStringLiteral(".export");
        QFile old(g_strPrinterFileBase);
        // The empty file is created after the dialog has opened, so its absence at the end is due
        // to the Set and the close that follows it.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.close();
        dialog->rg1Buttons->button(1)->click();
        dialog->btnSetClick();
        EXPECT_EQ(QFile::exists(g_strPrinterFileBase), mode != 1) << mode;
    }
}

// A range of 65,536 values: the list holds every row, formats only what it
// shows, opens on the printer's value and sends the value of the row chosen.
TEST_F(SetItemTest, WideRangeListsEveryValueAndFormatsOnlyWhatItShows)
{
    // The range has 32768 + 32767 + 1 = 65,536 values, and row r holds r - 32767. With mmMultiply
    // 0.5 the first title shows -32767 * 0.5 = -16383.50.
    TItemSpec item = Item(QStringLiteral("Min=-32767\\rMax=32768\\rStep=1\\rDisplayAdd=0\\rmmMultiply=0.5\\rTitle= dots"), 2);
    item.RuleType = QStringLiteral("SERIAL");
    // Two-byte values come low byte first: 30 75 is 0x7530.
    m_Driver.ItemValue = QByteArray::fromHex("3075");   // 30000
    auto dialog = Show(item);
    // Lets pending layout and scroll events run, so that the positions checked below are the final
    // ones.
    QCoreApplication::processEvents();
    TRuleTitleList *list = dialog->lst2;

    EXPECT_EQ(dialog->ShowMode(), smList);
    ASSERT_EQ(list->count(), 65536);
    EXPECT_EQ(list->model()->rowCount(), 65536);
    EXPECT_EQ(list->text(0), QStringLiteral("-32767 dots\t ( -16383.50mm )"));
    EXPECT_EQ(list->text(65535), QStringLiteral("32768 dots\t ( 16384.00mm )"));
    EXPECT_EQ(list->model()->index(65535, 0).data().toString(), list->text(65535));

    // The printer's value is chosen and on screen.
    constexpr int kCurrentRow = 30000 + 32767;
    // The row is the value minus Min, 30000 + 32767 = 62767, deep enough in the list that it must
    // be scrolled to.
    EXPECT_EQ(dialog->ValueIndex(), kCurrentRow);
    EXPECT_EQ(list->currentRow(), kCurrentRow);
    EXPECT_EQ(list->selectedRows(), QList<int>{kCurrentRow});
    const QRect shown = list->visualRect(list->model()->index(kCurrentRow, 0));
    EXPECT_TRUE(list->viewport()->rect().contains(shown)) << shown.y();
    // Rows on screen and the ends measured for the row width, not the range.
    EXPECT_LT(list->Model().RowQuestions(), 5000) << "after opening";

    // The keyboard walks to the last row; the first row is then chosen and set.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(dialog->ValueIndex(), 65535);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(65535, 0))));
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(dialog->ValueIndex(), 0);
    EXPECT_TRUE(dialog->btnSet->isEnabled());
    m_Driver.Requests.clear();
    // A negative value is sent as a sign bit and a magnitude: 0x8000 for the sign plus 0x7FFF for
    // 32767 gives FFFF, which in two's complement would mean -1.
    m_Driver.ItemValue = QByteArray::fromHex("FFFF");   // -32767
    dialog->btnSetClick();
    ASSERT_FALSE(m_Driver.Requests.isEmpty());
    EXPECT_EQ(m_Driver.Requests.first(),
              QByteArray::fromHex("1B1D1E05011B1D1F 1B1D1E0620 FFFF 1B1D1F 1B1D1E05021B1D1F"));
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterSuccessI});
    // The limit is far below 65,536, so even one pass over all rows during the key moves or the
    // Set would break it.
    EXPECT_LT(list->Model().RowQuestions(), 5000) << "after set";
}

// The rows are as wide as the widest title, wherever it is (the longest
// titles of a range are at its ends, here at its start), so a title wider
// than the list is scrolled to, never cut.
TEST_F(SetItemTest, ListRowsAreWideEnoughForTheWidestTitle)
{
    // The range has 30000 + 9 + 1 = 30,010 rows. The first number has six characters and the last
    // only one, so the widest title is at row 0.
    TItemSpec item = Item(QStringLiteral("Min=-30000\\rMax=9\\rStep=1\\rDisplayAdd=0\\r"
                                         "Title= steps of the paper feed from the print head past the cutter blade"), 2);
    item.RuleType = QStringLiteral("SERIAL");
    auto dialog = Show(item);
    QCoreApplication::processEvents();
    TRuleTitleList *list = dialog->lst2;
    ASSERT_EQ(list->count(), 30010);
    const QFontMetrics metrics(list->font());
    const int widest = metrics.horizontalAdvance(list->text(0));
    // If the title fitted the viewport, rows as wide as the view would pass the last check without
    // proving anything.
    ASSERT_GT(widest, list->viewport()->width());
    EXPECT_GT(widest, metrics.horizontalAdvance(list->text(30009)));
    // Rows at the start, the middle and the end must share the full width, including the last one,
    // whose own title is shorter.
    for (int row : {0, 15000, 30009})
        EXPECT_GE(list->visualRect(list->model()->index(row, 0)).width(), widest) << row;
}
