// SPDX-License-Identifier: Apache-2.0
// The three layouts of the item setting dialog: a radio group for 2 or 3
// values, a list for none or many (a multi-selection for 24-bit masks), a
// picture for maintenance items.

#include "ui/main/SetItem.h"

#include "base/GlobalString.h"
#include "platform/widgets/QtWidgetsCompat.h"
#include "ui/main/ButtonFit.h"
#include "ui/main/IconLibrary.h"
#include "ui/main/MainViewGeometry.h"
#include "ui/main/RuleTitleList.h"
#include "ui/main/ScreenFit.h"
#include "ui/main/LinkLabel.h"
#include "ui/main/WindowFrame.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <algorithm>

using namespace SetItemRules;

namespace {
constexpr int kBottomHeight = 36;
constexpr int kInfoHeight = 90;
constexpr int kClientWidth = 358;
constexpr int kButtonGap = 8;
} // namespace

int TfrmSetItem::ValuePanelHeight() const
{
    return ScreenFit::ClientSize(this).height() - kBottomHeight - kInfoHeight;
}

void TfrmSetItem::SetOuterHeight(int outerHeight)
{
    ScreenFit::SetClientSize(this, QSize(kClientWidth, WindowFrame::ClientHeight(outerHeight)));
    PlaceControls();
}

// Positions of the panels for the current height: the value panel in use
// fills what the bottom buttons and the explanation leave.
void TfrmSetItem::PlaceControls()
{
    const QSize client = ScreenFit::ClientSize(this);
    const int w = client.width();
    const int h = client.height();
    pnlBottom->setGeometry(0, h - kBottomHeight, w, kBottomHeight);
    pnlTop->setGeometry(0, 0, w, h - kBottomHeight);
    pnlInfo->setGeometry(0, pnlTop->height() - kInfoHeight, w, kInfoHeight);
    grp1->setGeometry(6, 0, w - 12, kInfoHeight - 4);
    lblWeb->adjustSize();
    lblWeb->move(8, grp1->height() - lblWeb->height() - 4);
    // From inside the frame (below its top line, which sits lower under a
    // taller title, as in a Japanese face) down to the link.
    const int noteTop = qMax(17, grp1->contentsRect().top() + 1);
    lblInfo->setGeometry(8, noteTop, grp1->width() - 16, qMax(0, lblWeb->y() - noteTop));

    const int panel = qMax(0, ValuePanelHeight());
    for (QFrame *type : {pnlType1, pnlType2, pnlType3})
        type->setGeometry(0, 0, w, type->isVisibleTo(pnlTop) ? panel : 0);
    rg1->setGeometry(8, 4, w - 16, qMax(0, panel - 8));
    lbl1->setGeometry(8, 4, w - 16, 14);
    lst2->setGeometry(8, 20, w - 16, qMax(0, panel - 24));
    tsb3->setGeometry(0, 0, w, m_iPictureHeight > 0 ? m_iPictureHeight : panel);
}

void TfrmSetItem::ArrangeLayout()
{
    const TSettingItem item = CurrentItem();
    const QString shortName = ShortName(item.Name);
    const bool maintenance = MainViewGeometry::IsInkIcon(item.Icon);
    btnSet->setEnabled(item.iSubGroup >= 1);
    lblInfo->setText(maintenance ? item.Explain : item.Note);
    setWindowTitle(item.Title);
    tsb3->setAccessibleName(item.Title);
    rg1->setAccessibleName(item.Title);

    m_bUpdatingChoice = true;
    lst2->Clear();
    m_bUpdatingChoice = false;

    m_iShowMode = ShowModeForTitleCount(item.RuleValues.Count());
    if (m_iShowMode == smRadio)
        ArrangeRadio(item.RuleValues);
    else if (m_iShowMode == smPicture)
        ArrangePicture(shortName);
    else
        ArrangeList(item.RuleValues);

    if (item.Icon == QLatin1String("Ink_Adjust")) {
        btnInkset->show();
        btnInkset->move(28, btnInkset->y());
        btnInkset->setText(g_GlobalString.btnInkPrn);
    } else if (item.Icon == QLatin1String("Ink_Holecheck")) {
        btnInkset->setText(g_GlobalString.btnInkPrn);
    }
    m_bUpdatingChoice = true;
    lst2->clearSelection();
    m_bUpdatingChoice = false;
    m_iValueIndex = m_iShowMode == smPicture ? 0 : kNoChoice;
}

// Only 2 or 3 titles come here: one radio button each.
void TfrmSetItem::ArrangeRadio(const TTagItemRuleValues &rules)
{
    pnlType2->hide();
    pnlType3->hide();
    pnlType1->show();
    for (QAbstractButton *old : rg1Buttons->buttons()) {
        rg1Buttons->removeButton(old);
        delete old;
    }
    for (int i = 0; i < rules.Count(); ++i) {
        auto *radio = new QRadioButton(rules.TitleAt(i), rg1);
        radio->setObjectName(QStringLiteral("rg1Item%1").arg(i));
        rg1Buttons->addButton(radio, i);
        rg1->layout()->addWidget(radio);
    }
    for (QPushButton *button : {btnInkset, btnBack, btnNext, btnClean})
        button->hide();
    SetOuterHeight(RadioHeight(rules.Count()));
    if (ValuePanelHeight() < kMinRadioPanel)
        SetOuterHeight(WindowFrame::OuterHeight(ScreenFit::ClientSize(this).height()) + kMinRadioPanel - ValuePanelHeight());
}

void TfrmSetItem::ArrangePicture(const QString &shortName)
{
    pnlType1->hide();
    pnlType2->hide();
    pnlType3->show();
    btnDefault->hide();
    QPixmap picture;
    if (IconLibrary::LoadPicture(QStringLiteral("Img_") + shortName, picture, IconLibrary::DrawingFor(this))) {
        tsb3Picture->setPixmap(picture);
        m_iPictureHeight = qRound(QtCompat::DeviceIndependentSize(picture).height());
    } else {
        // No picture for this item: the explanation alone tells what it does.
        tsb3Picture->clear();
        m_iPictureHeight = 0;
    }
    SetOuterHeight(kPictureHeight);
    btnSet->hide();
    btnInkset->show();
    btnInkset->move(108, btnInkset->y());
    for (QPushButton *button : {btnBack, btnNext, btnClean})
        button->hide();
    const TSettingItem item = CurrentItem();
    if (item.Icon == QLatin1String("Ink_Holecheck"))
        btnClean->show();
    if (IsChangeGuide(shortName)) {
        btnBack->show();
        btnBack->setEnabled(false);
        btnBack->move(20, btnBack->y());
        btnNext->show();
        btnNext->move(100, btnNext->y());
        btnInkset->move(180, btnInkset->y());
        btnInkset->setEnabled(false);
        btnCancel->move(260, btnCancel->y());
    }
    // Captions of other languages may need more than the designed 65 pixels.
    ButtonFit::FitRow({btnBack, btnNext, btnInkset, btnCancel}, kButtonGap, kClientWidth - kButtonGap);
    ButtonFit::Fit(btnClean, true);
}

// The list formats the titles it shows only, however many the rule holds.
void TfrmSetItem::ArrangeList(const TTagItemRuleValues &rules)
{
    pnlType1->hide();
    pnlType3->hide();
    pnlType2->show();
    m_bUpdatingChoice = true;
    lst2->SetRules(rules);
    m_bUpdatingChoice = false;
    for (QPushButton *button : {btnInkset, btnBack, btnNext, btnClean})
        button->hide();
    const bool mask = CurrentItem().nParameterByte == 3;
    if (mask) {
        // Plain clicks add or remove rows of a mask.
        lst2->setSelectionMode(QAbstractItemView::MultiSelection);
        lst2->setToolTip(g_GlobalString.CanSelectMultiItem);
    } else {
        lst2->setSelectionMode(QAbstractItemView::SingleSelection);
        lst2->setToolTip(g_GlobalString.CanSelectAnItem);
    }
    SetOuterHeight(ListHeight(rules.Count(), mask));
    if (ValuePanelHeight() < kMinListPanel)
        SetOuterHeight(WindowFrame::OuterHeight(ScreenFit::ClientSize(this).height()) + kMinListPanel - ValuePanelHeight());
}

// Top to bottom, left to right: the values, the link under the note, the
// buttons of the bottom row. The first focus is what the user came for:
// the current value (the checked radio, the list), in the picture layout
// the first button.
void TfrmSetItem::ArrangeFocus()
{
    QList<QWidget *> order;
    if (m_iShowMode == smRadio) {
        for (QAbstractButton *radio : rg1Buttons->buttons())
            order.append(radio);
    } else if (m_iShowMode == smList) {
        order.append(lst2);
    }
    order.append(lblWeb);
    QList<QWidget *> bottom;
    for (QPushButton *button : {btnBack, btnNext, btnInkset, btnSet, btnCancel, btnDefault, btnClean})
        bottom.append(button);
    std::stable_sort(bottom.begin(), bottom.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    order.append(bottom);
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order.at(i), order.at(i + 1));

    QWidget *first = nullptr;
    if (m_iShowMode == smRadio) {
        first = rg1Buttons->checkedButton();
        if (!first && !rg1Buttons->buttons().isEmpty())
            first = rg1Buttons->buttons().first();
    } else if (m_iShowMode == smList) {
        first = lst2;
    } else {
        for (QWidget *button : bottom)
            if (button->isVisibleTo(this) && button->isEnabled()) {
                first = button;
                break;
            }
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}
