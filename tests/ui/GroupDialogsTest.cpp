// SPDX-License-Identifier: Apache-2.0
// The group dialogs without a printer: sub-group pages and their errors,
// panels and window sizes, a printer that is not on a USB port, the lists
// and the height field of the invoice-type dialog, one instance per run.

#include "UiTestSupport.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "scheme/SchemeOptions2.h"
#include "ui/functions/GroupDialogParts.h"
#include "ui/functions/GroupDialogs.h"
#include "ui/functions/GroupItemDialog.h"
#include "ui/functions/InvoiceTypeGroupDialog.h"
#include "ui/main/DesktopLook.h"
#include "ui/main/RuleTitleList.h"
#include "ui/main/RuleTitleModel.h"
#include "ui/main/WindowFrame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// Builds count items with consecutive instruction codes from 40 hex: the sixth one reads with 45
// and sets with 1B 1D 1E 03 45. Each call starts at 40 again, so the items of two sub-groups share
// codes. Only the first title is the caller's, which lets a test tell which sub-group a dialog
// shows.
QList<TItemSpec> Items(int count, const QString &firstTitle)
{
    QList<TItemSpec> items;
    for (int i = 0; i < count; ++i) {
        TItemSpec item;
        item.Name = QStringLiteral("Item%1").arg(i + 1);
        item.Title = i == 0 ? firstTitle : QStringLiteral("Item %1").arg(i + 1);
        item.GetInstruction = QString::asprintf("%02X", 0x40 + i);
        item.SetInstruction = QString::asprintf("1B 1D 1E 03 %02X", 0x40 + i);
        // The doubled backslash puts a backslash and an r into the text, the separator of the
        // scheme's rules, not a carriage return. The rule gives three rows.
        item.Rule = QStringLiteral("0=A\\r1=B\\r2=C");
        items.append(item);
    }
    return items;
}

// The second item takes any of 65,536 values.
QList<TItemSpec> WithWideRange(QList<TItemSpec> items)
{
    // Needs a list of at least two items. The list is taken by value, so the caller's own stays as
    // it was.
    items[1].RuleType = QStringLiteral("SERIAL");
    // DisplayAdd shifts the shown number only: value 0 reads "1 sheets" and 65535 reads "65536
    // sheets". The blank before the unit is part of the title.
    items[1].Rule = QStringLiteral("Min=0\\rMax=65535\\rStep=1\\rDisplayAdd=1\\rTitle= sheets");
    // 65535 does not fit into one byte.
    items[1].ParameterCount = 2;
    return items;
}

// Each test gets a scheme written for it and a printer that the spooler knows but that has no USB
// port. The dialogs therefore find their printer and still exchange nothing, which separates "not
// on USB" from "not found".
class GroupDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeStringsOnce();
        // Sub-group 1 with six items, sub-group 2 with two.
        m_Scheme = std::make_unique<TSchemeFile>(
            GlobalSection(QStringLiteral("EnterInstruction=1B 1D 1E 05 01 1B 1D 1F\n"
                                         "SaveInstruction=1B 1D 1E 05 02 1B 1D 1F\n"
                                         "InstructionTail=1B 1D 1F\n"))
            + PageEntries()
            + ItemList(QStringLiteral("SubGroup01"), QStringLiteral("SubGroup01Item%.2d"),
                       Items(6, QStringLiteral("Speed")))
            + ItemList(QStringLiteral("SubGroup02"), QStringLiteral("SubGroup02Item%.2d"),
                       WithWideRange(Items(2, QStringLiteral("Table")))));
        // Loaded before ResetState and before a dialog exists, since the dialogs take their items
        // from the loaded scheme.
        LoadScheme(m_Scheme->Path());
        ResetState(QStringLiteral("Parallel"), 0);
        // The name has to equal the one given to ResetState; the parallel port is what makes reads
        // and sets impossible.
        m_Spooler.AddPrinter(QStringLiteral("Parallel"), QStringLiteral("parallel:/dev/lp0"));
    }

    TFakeSpooler m_Spooler;
    TMessageRecorder m_Boxes;
    std::unique_ptr<TSchemeFile> m_Scheme;
};

TEST_F(GroupDialogsTest, SubGroupPagesAndTheOutOfIndexError)
{
    TFormSetGroupItem dialog;
    EXPECT_TRUE(dialog.SetParameters(QStringLiteral("Card"), 64));
    // Sub-group n is page 127 + n, so the last one, 64, is page 191. It is accepted although this
    // scheme has no items for it.
    EXPECT_EQ(dialog.Page(), 191);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Card"));
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty());
    // The first number past each end of 1 to 64, and one far beyond.
    for (int subGroup : {65, 0, 129}) {
        m_Boxes.Clear();
        EXPECT_FALSE(dialog.SetParameters(QStringLiteral("X"), subGroup));
        ASSERT_EQ(m_Boxes.Boxes.size(), 1);
        EXPECT_EQ(m_Boxes.Boxes.first().Text, QStringLiteral("SubGroup out of index: %1").arg(subGroup));
        EXPECT_EQ(m_Boxes.Boxes.first().IconKind, MessageBox::Icon::Error);
    }
    EXPECT_EQ(dialog.Page(), 191);   // an error leaves the page as it was
}

// Six items, then two: the second display has exactly two panels, two
// columns wide and one row high. Off USB nothing is read or preselected.
TEST_F(GroupDialogsTest, PanelsAndSizesFollowTheItemCount)
{
    // The same dialog is used for both displays, so panels left over from the six items would show
    // up in the second half.
    TFormSetGroupItem dialog;
    ASSERT_TRUE(dialog.SetParameters(QStringLiteral("Fast"), 1));
    dialog.show();
    EXPECT_EQ(dialog.m_iItems, 6);
    // The last panel and a margin of 10 inside the window, the frame beyond.
    EXPECT_EQ(dialog.OuterSize(), QSize(519 + 170 + 10 + WindowFrame::kWidth, 468));
    // QRect::right() is the last column inside the panel, hence the 1: 519 + 170 + 10 = 699, the
    // width inside the frame.
    EXPECT_EQ(dialog.pnlItem[3]->geometry().right() + 1 + 10, dialog.width());
    for (int i = 0; i < TFormSetGroupItem::kPanels; ++i)
        EXPECT_EQ(dialog.pnlItem[i]->isHidden(), i >= 6) << i;
    // Four panels fill a row, so the fifth starts the second row at the left edge. That row is why
    // the window is 468 high here and 300 high with two items.
    EXPECT_EQ(dialog.pnlItem[4]->pos(), QPoint(3, 167));
    EXPECT_EQ(dialog.lblName[0]->text(), QStringLiteral("Speed"));
    EXPECT_EQ(dialog.lst[0]->count(), 3);
    EXPECT_EQ(dialog.lblInfo->text(), QStringLiteral("Note of Speed"));
    for (TRuleTitleList *list : dialog.lst)
        EXPECT_TRUE(list->selectedRows().isEmpty());
    // Hidden first so that the next show() is a real one and lays the panels out for the new
    // sub-group.
    dialog.hide();

    ASSERT_TRUE(dialog.SetParameters(QStringLiteral("Western"), 2));
    dialog.show();
    EXPECT_EQ(dialog.m_iItems, 2);
    // The second column starts at 174 and is 170 wide; with the margin of 10 that makes 354 inside
    // the frame.
    EXPECT_EQ(dialog.OuterSize(), QSize(174 + 170 + 10 + WindowFrame::kWidth, 300));
    for (int i = 0; i < TFormSetGroupItem::kPanels; ++i)
        EXPECT_EQ(dialog.pnlItem[i]->isHidden(), i >= 2) << i;
    EXPECT_EQ(dialog.lblName[0]->text(), QStringLiteral("Table"));
    EXPECT_EQ(DesktopLook::WithoutMnemonic(dialog.btnCancel->text()), g_GlobalString.ParametersBtnCancel);
}

// A panel lists all values of a wide range and formats only what it shows.
TEST_F(GroupDialogsTest, WideRangePanelListsEveryValueLazily)
{
    TFormSetGroupItem dialog;
    ASSERT_TRUE(dialog.SetParameters(QStringLiteral("Western"), 2));
    dialog.show();
    // Lets the list paint, so that the rows asked for by a first display are part of the count
    // checked at the end.
    QCoreApplication::processEvents();
    TRuleTitleList *wide = dialog.lst[1];
    ASSERT_EQ(wide->count(), 65536);
    EXPECT_EQ(wide->text(0), QStringLiteral("1 sheets"));
    EXPECT_EQ(wide->text(65535), QStringLiteral("65536 sheets"));
    // Off USB nothing is preselected, so a later selection is the test's own.
    EXPECT_EQ(wide->selectedRow(), -1);
    wide->setCurrentRow(40000);
    QCoreApplication::processEvents();
    EXPECT_EQ(wide->selectedRow(), 40000);
    // Choosing a row must also scroll to it, or a value deep in the range would be selected out of
    // sight.
    EXPECT_TRUE(wide->viewport()->rect().contains(wide->visualRect(wide->model()->index(40000, 0))));
    // The limit is generous for the rows on display but far below 65,536, so a list that asks for
    // each row even once fails.
    EXPECT_LT(wide->Model().RowQuestions(), 5000);
}

// The stream goes to USB printers only: off USB Set says nothing was set
// and the window stays.
TEST_F(GroupDialogsTest, SetOffUsbTellsTheUser)
{
    TFormSetGroupItem dialog;
    ASSERT_TRUE(dialog.SetParameters(QStringLiteral("Fast"), 1));
    dialog.show();
    // With a row chosen there is a value to send, so the failure comes from the port and not from
    // an empty choice.
    dialog.lst[0]->setCurrentRow(1);
    dialog.btnSetClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterFail});
    EXPECT_TRUE(dialog.isVisible());

    m_Boxes.Clear();
    // A name the spooler does not know gives the other message. The global needs no restoring, as
    // SetUp resets it for the next test.
    g_strPrinterName = QStringLiteral("Missing");
    dialog.btnSetClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.PrinterNotFound});
}

// A write that fails is not success: the box says so and the window stays.
TEST_F(GroupDialogsTest, FailedInvoiceSetKeepsTheWindowOpen)
{
    TfrmInvoiceType_SetGruop dialog;
    // Arranging comes before show: the document type decides which panels the window has and how
    // wide it is.
    dialog.ArrangeForValue(3);
    dialog.show();
    m_Boxes.Clear();
    dialog.btnSetClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterFail});
    EXPECT_TRUE(dialog.isVisible());

    m_Boxes.Clear();
    g_strPrinterName = QStringLiteral("Missing");
    dialog.btnSetClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.PrinterNotFound});
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(GroupDialogsTest, InvoiceTypeListsAndPanels)
{
    TfrmInvoiceType_SetGruop dialog;
    EXPECT_EQ(dialog.lblName2->text(), g_GlobalString.Group64_Name2);
    // isHidden() tells whether a widget was hidden on purpose. It gives an answer before the
    // dialog is shown, when isVisible() would be false for each child.
    EXPECT_TRUE(dialog.btnRead->isHidden());
    dialog.ArrangeForValue(3);
    dialog.show();
    // From -19/60 to 70/60 inch in steps of one: 19 + 1 + 70 = 90 rows. The millimetres are units
    // * 25.4 / 60, so -19 gives -8.04 and 70 gives 29.63.
    ASSERT_EQ(dialog.lst1->count(), 90);
    EXPECT_EQ(dialog.lst1->item(0)->text(), QStringLiteral("-19/60 ") + g_GlobalString.Inch + QStringLiteral(" (-8.04mm)"));
    EXPECT_EQ(dialog.lst1->item(89)->text(), QStringLiteral("70/60 ") + g_GlobalString.Inch + QStringLiteral(" (29.63mm)"));
    ASSERT_EQ(dialog.lst3->count(), 6);
    // This list counts in tenths of an inch: 5 * 25.4 / 10 = 12.70 mm.
    EXPECT_EQ(dialog.lst3->item(5)->text(), QStringLiteral("5/10 ") + g_GlobalString.Inch + QStringLiteral(" (12.70mm)"));
    // Auto comes first and then the layers, so row n stands for n layers and row 7 for seven.
    ASSERT_EQ(dialog.lst4->count(), 8);
    EXPECT_EQ(dialog.lst4->item(0)->text(), g_GlobalString.Auto);
    EXPECT_EQ(dialog.lst4->item(7)->text(), QStringLiteral("7") + g_GlobalString.Layer);
    EXPECT_TRUE(dialog.pnlItem2->isHidden());
    EXPECT_EQ(dialog.OuterSize().width(), 710 - 170);
    // Without the height panel the two panels behind it move up one column, and the window loses
    // the 170 of a panel's width.
    EXPECT_EQ(dialog.pnlItem3->x(), 3 + 170 + 5);
    EXPECT_EQ(dialog.pnlItem4->x(), 3 + 170 + 5 + 170 + 5);
    dialog.hide();

    // The dialog is arranged again while hidden and is not shown afterwards; its layout has to be
    // right already at this point.
    dialog.ArrangeForValue(4);
    EXPECT_FALSE(dialog.pnlItem2->isHidden());
    EXPECT_EQ(dialog.OuterSize().width(), 710);
    EXPECT_EQ(dialog.pnlItem3->x(), 174 + 170 + 5);
    dialog.ArrangeForValue(5);   // larger values keep the panels
    EXPECT_EQ(dialog.pnlItem3->x(), 174 + 170 + 5);
    EXPECT_FALSE(dialog.pnlItem2->isHidden());
}

TEST_F(GroupDialogsTest, HeightFieldTakesDigitsAndOnePointKey)
{
    TfrmInvoiceType_SetGruop dialog;
    dialog.ArrangeForValue(4);
    dialog.show();
    dialog.medt1->clear();
    dialog.medt1->setFocus();
    // The letters, the comma, the minus sign and the blank are dropped one by one; the digits and
    // the point pass.
    QTest::keyClicks(dialog.medt1, QStringLiteral("1a2,-3.4e5 "));
    EXPECT_EQ(dialog.medt1->text(), QStringLiteral("123.45"));
    QTest::keyClick(dialog.medt1, Qt::Key_Backspace);
    EXPECT_EQ(dialog.medt1->text(), QStringLiteral("123.4"));
    QTest::keyClick(dialog.medt1, Qt::Key_V, Qt::ControlModifier);   // a character too
    // The field filters single keys and does not check the number, so a second point gets in.
    QTest::keyClicks(dialog.medt1, QStringLiteral(".5"));
    EXPECT_EQ(dialog.medt1->text(), QStringLiteral("123.4.5"));   // refused later by Set
}

// A group dialog larger than the window that opens it, near the screen's
// corner, still opens wholly on the screen.
TEST_F(GroupDialogsTest, OpensOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(683, 429);
    // On a smaller screen no position could hold the dialog, and the checks below would mean
    // nothing.
    ASSERT_GE(screen.width(), size.width());
    ASSERT_GE(screen.height(), size.height());
    const QRect middle(screen.center() - QPoint(50, 50), QSize(100, 100));
    // With room on each side the dialog is simply centred on its opener: 341 to the left of the
    // middle and 214 above it, the halves rounded down.
    EXPECT_EQ(GroupDialogParts::CentredOnScreen(size, middle, nullptr),
              middle.center() - QPoint(size.width() / 2, size.height() / 2));
    // Centred on this opener the dialog would start 163 left of the screen and 102 above it, so it
    // is moved to the corner.
    const QPoint corner = GroupDialogParts::CentredOnScreen(size, QRect(screen.topLeft(), QSize(358, 226)), nullptr);
    EXPECT_EQ(corner, screen.topLeft());
    const QPoint far = GroupDialogParts::CentredOnScreen(size, QRect(screen.bottomRight(), QSize(10, 10)), nullptr);
    // bottomRight() is the last pixel inside the screen, so one is added to get the edge: on a
    // screen 800 wide starting at 0 the left side is 799 + 1 - 683 = 117.
    EXPECT_EQ(far, screen.bottomRight() + QPoint(1, 1) - QPoint(size.width(), size.height()));
}

TEST_F(GroupDialogsTest, OneInstanceOfEachPerRun)
{
    TFormSetGroupItem *group = GroupDialogs::GroupItemDialog();
    TfrmInvoiceType_SetGruop *invoice = GroupDialogs::InvoiceTypeDialog();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(invoice, nullptr);
    // A further Create must leave the existing dialogs alone; pointers taken earlier would
    // otherwise no longer be the ones in use.
    GroupDialogs::Create(nullptr);
    EXPECT_EQ(GroupDialogs::GroupItemDialog(), group);
    EXPECT_EQ(GroupDialogs::InvoiceTypeDialog(), invoice);
}

} // namespace
