// SPDX-License-Identifier: Apache-2.0
// The group dialogs against an emulated RV-218 behind a queue of the
// private CUPS server. The emulator's transfer log is the witness of every
// stream; its state file shows what the printer keeps.

#include "EmulatedQueue.h"
#include "EmulatorGuiFixture.h"
#include "UiTestSupport.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "scheme/SchemeOptions2.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestEnvironment.h"
#include "ui/functions/GroupItemDialog.h"
#include "ui/functions/InvoiceTypeGroupDialog.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/RuleTitleList.h"
#include "ui/main/SetItem.h"
#include "ui/main/Waiting.h"
#include "ui/main/WindowFrame.h"

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

const QByteArray kEnter = Hex("1B1D1E05011B1D1F");
const QByteArray kSave = Hex("1B1D1E05021B1D1F");

// The document left margin of sub-group 64 from -1 on, so that a one-byte
// value of -1 can be chosen.
void LeftMarginFromMinusOne(QString &text)
{
    const int section = text.indexOf(QStringLiteral("[SubGroup64Item02]"));
    const int next = text.indexOf(QStringLiteral("\n["), section);
    QString body = text.mid(section, next - section);
    body.replace(QStringLiteral("Min=0\\r"), QStringLiteral("Min=-1\\r"));
    text.replace(section, next - section, body);
}

// The chosen row of a list: its current row when that is selected.
int Row(const QAbstractItemView *list)
{
    return list->selectionModel()->hasSelection() ? list->currentIndex().row() : -1;
}

class GroupDialogsEmulatorTest : public EmulatorGuiFixture
{
protected:
    // Emulator and program on the same scheme; `state` is what the printer
    // holds when it starts ("key=value" lines).
    bool Start(const QStringList &options = {}, const QByteArray &state = QByteArray(),
               const std::function<void(QString &)> &edit = [](QString &) {})
    {
        const QString scheme = WriteScheme(m_Printer.Folder() + QStringLiteral("/RV-218.Dat"), edit);
        QFile stateFile(m_Printer.Folder() + QStringLiteral("/state.ini"));
        if (!state.isEmpty() && (!stateFile.open(QIODevice::WriteOnly) || stateFile.write(state) < 0)) {
            m_Why = QStringLiteral("cannot write the emulator state");
            return false;
        }
        stateFile.close();
        if (scheme.isEmpty() || !m_Printer.Start(m_Queue, scheme, options, m_Why))
            return false;
        LoadScheme(scheme);
        ResetState(m_Queue, 0);
        return true;
    }

    // What the printer keeps, as written on its last save.
    QString State() const
    {
        QFile file(m_Printer.Folder() + QStringLiteral("/state.ini"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    QByteArrayList ReceivedSince(qsizetype from) const { return m_Printer.Received().mid(from); }

    std::unique_ptr<TfrmInvoiceType_SetGruop> OpenInvoice(int documentType)
    {
        auto dialog = std::make_unique<TfrmInvoiceType_SetGruop>();
        dialog->ArrangeForValue(documentType);
        dialog->show();
        return dialog;
    }
};

} // namespace

// Document type "Card" on the base page: the item's value is written, then
// the invoice-type dialog opens without the height panel, with the
// printer's values selected; one stream sets them.
TEST_F(GroupDialogsEmulatorTest, CardOpensTheInvoiceTypeDialogAndSetsInOneStream)
{
    START_OR_SKIP({}, "value.4B=0580\nvalue.0A=02\nvalue.0F=06\n");
    g_byPage = 100;
    g_iItemIndex = 13;   // document type
    TfrmSetItem item;
    item.show();
    ASSERT_EQ(item.lst2->count(), 5);
    item.lst2->setCurrentRow(3);   // Card
    bool opened = false;
    qsizetype before = 0;
    OnNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmInvoiceType_SetGruop *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        opened = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Card"));
        EXPECT_TRUE(dialog->pnlItem2->isHidden());
        EXPECT_EQ(dialog->OuterSize().width(), 540);
        EXPECT_EQ(Row(dialog->lst1), 14);   // 05 80: -5/60 inch
        EXPECT_EQ(Row(dialog->lst3), 2);
        EXPECT_EQ(Row(dialog->lst4), 7);    // 06: seven layers
        // The 12-byte query, without the height.
        EXPECT_TRUE(m_Printer.Received().contains(Hex("1B1D1E0503034B0A0F1B1D1F")));
        before = m_Printer.Received().size();
        dialog->lst3->setCurrentRow(4);
        dialog->lst4->setCurrentRow(1);   // one layer
        dialog->btnSet->click();
    });
    item.btnSetClick();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(item.isVisible());   // the item dialog stays open
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty()) << m_Boxes.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ReceivedSince(before),
              QByteArrayList{kEnter + Hex("1B1D1E0413 0580 1B1D1F") + Hex("1B1D1E000B 04 1B1D1F")
                             + Hex("1B1D1E0010 00 1B1D1F") + kSave});
    EXPECT_TRUE(State().contains(QStringLiteral("value.0A=04")));
    EXPECT_TRUE(State().contains(QStringLiteral("value.0F=00")));
}

// "Certificate booklet" shows the height panel: the query asks for the
// height too, and Detect fills it after the printer's measuring time.
TEST_F(GroupDialogsEmulatorTest, BookletMeasuresTheHeight)
{
    START_OR_SKIP({QStringLiteral("--measure-ms"), QStringLiteral("400")},
                  "value.4D=F000\nmeasured-height=360\n");
    auto dialog = OpenInvoice(4);
    EXPECT_FALSE(dialog->pnlItem2->isHidden());
    EXPECT_EQ(dialog->OuterSize().width(), 710);
    EXPECT_EQ(dialog->pnlItem3->x(), 349);
    EXPECT_EQ(dialog->pnlItem4->x(), 524);
    EXPECT_TRUE(m_Printer.Received().contains(Hex("1B1D1E0503044B0A0F4D1B1D1F")));
    EXPECT_EQ(dialog->medt1->text(), QStringLiteral("102.0"));   // 240/60 inch

    const qsizetype before = m_Printer.Received().size();
    TFakeClockScope clock;
    dialog->btnDetectClick();
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.PutTheCard});
    EXPECT_GE(clock.clock().TotalSlept(), 8000u);   // behind the waiting window
    EXPECT_EQ(dialog->WaitingWindow(), nullptr);
    EXPECT_EQ(dialog->medt1->text(), QStringLiteral("152.0"));   // 360/60 inch
    EXPECT_EQ(dialog->btnDetect->toolTip(), QStringLiteral("168"));
    EXPECT_EQ(ReceivedSince(before),
              (QByteArrayList{Hex("1B1D1E001B00001B1D1F"), Hex("1B1D1E0503014E1B1D1F")}));

    // 101.6 mm is sent as 240 units; top of form -19/60 and 70/60 inch.
    m_Boxes.Clear();
    dialog->medt1->setText(QStringLiteral("101.6"));
    dialog->lst1->setCurrentRow(0);
    dialog->lst3->clearSelection();
    dialog->lst4->setCurrentRow(0);   // Auto
    qsizetype at = m_Printer.Received().size();
    dialog->btnSetClick();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ReceivedSince(at), QByteArrayList{kEnter + Hex("1B1D1E0413 1380 1B1D1F")
                                                + Hex("1B1D1E001A F000 1B1D1F")
                                                + Hex("1B1D1E0010 07 1B1D1F") + kSave});
    dialog->show();
    dialog->medt1->setText(QStringLiteral("0.5"));
    dialog->lst1->setCurrentRow(89);
    dialog->lst4->clearSelection();
    dialog->lst3->clearSelection();
    at = m_Printer.Received().size();
    dialog->btnSetClick();
    EXPECT_EQ(ReceivedSince(at), QByteArrayList{kEnter + Hex("1B1D1E0413 4600 1B1D1F") + kSave});
    EXPECT_TRUE(m_Boxes.Boxes.isEmpty());
}

// A height that does not read as a number stops the set: nothing is sent.
TEST_F(GroupDialogsEmulatorTest, UnreadableHeightSendsNothing)
{
    START_OR_SKIP();
    auto dialog = OpenInvoice(4);
    for (const QString &text : {QStringLiteral("1.2.3"), QString()}) {
        m_Boxes.Clear();
        dialog->medt1->setText(text);
        const qsizetype before = m_Printer.Received().size();
        dialog->btnSetClick();
        EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.PaperLengthInvalid});
        ASSERT_FALSE(m_Boxes.Boxes.isEmpty());
        EXPECT_EQ(m_Boxes.Boxes.first().Caption, g_GlobalString.ErrorTitle);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(ReceivedSince(before).isEmpty());
    }
    // No selection anywhere and no height panel: enter and save, 16 bytes.
    auto card = OpenInvoice(3);
    card->lst1->clearSelection();
    card->lst3->clearSelection();
    card->lst4->clearSelection();
    const qsizetype before = m_Printer.Received().size();
    card->btnSetClick();
    EXPECT_EQ(ReceivedSince(before), QByteArrayList{kEnter + kSave});
}

// A busy printer (status 1F) refuses both sets: nothing is sent.
TEST_F(GroupDialogsEmulatorTest, BusyPrinterRefusesTheSet)
{
    START_OR_SKIP({QStringLiteral("--fault"), QStringLiteral("busy")});
    auto invoice = OpenInvoice(3);
    TFormSetGroupItem group;
    ASSERT_TRUE(group.SetParameters(QStringLiteral("Serial"), 1));
    group.show();
    const qsizetype before = m_Printer.Received().size();
    invoice->btnSetClick();
    group.btnSetClick();
    EXPECT_EQ(m_Boxes.Texts(), (QStringList{g_GlobalString.WaitingForPrinterWork, g_GlobalString.WaitingForPrinterWork}));
    EXPECT_TRUE(invoice->isVisible());
    EXPECT_TRUE(group.isVisible());
    EXPECT_TRUE(ReceivedSince(before).isEmpty());
}

// A slow printer does not freeze the group dialogs: their reads run while
// the window thread goes on (a timer fires meanwhile, with the dialog held
// still), and a click on the dialog meanwhile is dropped, not queued.
TEST_F(GroupDialogsEmulatorTest, SlowReadsKeepTheWindowThreadRunning)
{
    START_OR_SKIP({QStringLiteral("--fault"), QStringLiteral("delay=600")});
    auto invoice = OpenInvoice(3);
    TFormSetGroupItem group;
    ASSERT_TRUE(group.SetParameters(QStringLiteral("Serial"), 1));
    const qsizetype before = m_Printer.Received().size();
    bool groupHeld = false;
    QTimer::singleShot(150, &group, [&] { groupHeld = TExchangeGuard::IsBusy(&group); });
    group.show();   // reads the page's values
    EXPECT_TRUE(groupHeld);
    EXPECT_EQ(ReceivedSince(before).size(), 1);

    const qsizetype beforeRead = m_Printer.Received().size();
    bool invoiceHeld = false;
    QTimer::singleShot(150, invoice.get(), [&] {
        invoiceHeld = TExchangeGuard::IsBusy(invoice.get());
        QTest::mouseClick(invoice->btnRead, Qt::LeftButton);
    });
    QTest::mouseClick(invoice->btnRead, Qt::LeftButton);
    EXPECT_TRUE(invoiceHeld);
    QTest::qWait(800);
    EXPECT_EQ(ReceivedSince(beforeRead).size(), 1);   // one read, the second click dropped
}

// A sub-group item of the advanced page opens the group dialog with its
// panels and the printer's values; Set sends one stream.
TEST_F(GroupDialogsEmulatorTest, SubGroupItemOpensTheGroupDialog)
{
    START_OR_SKIP({}, "value.40=06\nvalue.41=02\n");
    g_byPage = 0;
    g_iItemIndex = 0;   // interface, sub-group 1
    TfrmSetItem item;
    item.show();
    item.lst2->setCurrentRow(2);   // Serial
    bool opened = false;
    qsizetype before = 0;
    OnNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<TFormSetGroupItem *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        opened = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Serial"));
        EXPECT_EQ(dialog->Page(), 128);
        EXPECT_EQ(dialog->m_iItems, 5);
        EXPECT_EQ(dialog->OuterSize(), QSize(699 + WindowFrame::kWidth, 468));
        for (int i = 0; i < TFormSetGroupItem::kPanels; ++i)
            EXPECT_EQ(dialog->pnlItem[i]->isHidden(), i >= 5) << i;
        EXPECT_EQ(dialog->lblName[0]->text(), QStringLiteral("Baud rate"));
        EXPECT_TRUE(dialog->lblInfo->text().startsWith(QStringLiteral("Interface: Serial.")));
        EXPECT_EQ(Row(dialog->lst[0]), 6);   // 57600
        EXPECT_EQ(Row(dialog->lst[1]), 2);   // even parity
        EXPECT_EQ(Row(dialog->lst[2]), 1);   // default 8 bits
        before = m_Printer.Received().size();
        dialog->lst[0]->setCurrentRow(7);
        dialog->lst[3]->clearSelection();
        dialog->btnSet->click();
    });
    item.btnSetClick();
    ASSERT_TRUE(opened);
    EXPECT_EQ(m_Boxes.Texts(), QStringList{g_GlobalString.SetPrinterSuccess});
    EXPECT_EQ(ReceivedSince(before),
              QByteArrayList{kEnter + Hex("1B1D1E0340 07 1B1D1F 1B1D1E0341 02 1B1D1F 1B1D1E0342 01 1B1D1F")
                             + Hex("1B1D1E0344 00 1B1D1F") + kSave});
    EXPECT_TRUE(State().contains(QStringLiteral("value.40=07")));
}

// Sub-group 64 shown by the group dialog (page 191): -1 in one and in two
// bytes, 300 in two; no selection at all gives enter and save only.
TEST_F(GroupDialogsEmulatorTest, GroupStreamValueBytes)
{
    START_OR_SKIP({}, QByteArray(), LeftMarginFromMinusOne);
    TFormSetGroupItem dialog;
    ASSERT_TRUE(dialog.SetParameters(QStringLiteral("Continuous form"), 64));
    EXPECT_EQ(dialog.Page(), 191);
    dialog.show();
    ASSERT_EQ(dialog.m_iItems, 4);
    EXPECT_TRUE(m_Printer.Received().contains(Hex("1B1D1E0503044B0A0F4D1B1D1F")));
    dialog.lst[0]->setCurrentRow(18);   // -1/60 inch
    dialog.lst[1]->setCurrentRow(0);    // -1/10 inch
    dialog.lst[2]->clearSelection();
    dialog.lst[3]->setCurrentRow(40);   // 300/60 inch
    qsizetype before = m_Printer.Received().size();
    dialog.btnSetClick();
    EXPECT_EQ(ReceivedSince(before),
              QByteArrayList{kEnter + Hex("1B1D1E0413 0180 1B1D1F 1B1D1E000B FF 1B1D1F")
                             + Hex("1B1D1E001A 2C01 1B1D1F") + kSave});
    const QString state = State();
    EXPECT_TRUE(state.contains(QStringLiteral("value.4B=01 80"))) << state.toStdString();
    EXPECT_TRUE(state.contains(QStringLiteral("value.0A=FF")));
    EXPECT_TRUE(state.contains(QStringLiteral("value.4D=2C 01")));

    dialog.show();   // preselects what the printer now holds
    EXPECT_EQ(Row(dialog.lst[0]), 18);
    EXPECT_EQ(Row(dialog.lst[1]), 0);
    EXPECT_EQ(Row(dialog.lst[3]), 40);
    for (TRuleTitleList *list : dialog.lst)
        list->clearSelection();
    before = m_Printer.Received().size();
    dialog.btnSetClick();
    EXPECT_EQ(ReceivedSince(before), QByteArrayList{kEnter + kSave});
}
