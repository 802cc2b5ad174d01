// SPDX-License-Identifier: Apache-2.0
// The item's value: reading it from the printer, showing it as a choice,
// the user's choice and writing it back.

#include "ui/main/SetItem.h"

#include "base/AppState.h"
#include "base/GlobalString.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"
#include "scheme/ItemSetting.h"
#include "scheme/SchemeOptions2.h"
#include "ui/main/ExchangeGuard.h"
#include "ui/main/LinkLabel.h"
#include "ui/main/MainViewGeometry.h"
#include "ui/main/RuleTitleList.h"
#include "ui/main/Waiting.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace SetItemRules;

void TfrmSetItem::FormShow()
{
    const TSettingItem item = CurrentItem();
    if (MainViewGeometry::IsInkIcon(item.Icon) && item.Icon != QLatin1String("Ink_Adjust")) {
        ArrangeLayout();   // maintenance items have no value to read
    } else {
        TExchangeGuard guard(this);
        TfrmWaiting waiting(this);
        waiting.show();
        QCoreApplication::processEvents();
        m_bHasSetPrinter = false;
        ArrangeLayout();
        if (ReadCurrentValue())
            PauseAfterRead();
        waiting.hide();
    }
    const QString webAddress = g_SchemeOptions->GlobalInfos().WebAddress;
    lblWeb->setVisible(webAddress != QLatin1String("0"));
    lblWeb->setText(webAddress);
    PlaceControls();
    ArrangeFocus();
}

bool TfrmSetItem::ReadCurrentValue()
{
    QString portName;
    if (!PrinterReady(portName))
        return false;
    // A reply without the item's value shows nothing: no value that did
    // not come from the printer is ever selected as the current one.
    bool valueRead = false;
    if (g_SchemeOptions->GetItemValueFromPrinter(m_iPrinterItemValue, valueRead) && valueRead) {
        PS_TRACE("丒數返回值: 【%s】返回值 = %d", qUtf8Printable(CurrentItem().Title),
                 m_iPrinterItemValue);
        ShowPrinterValue(m_iPrinterItemValue);
        return true;
    }
    if (!g_SchemeOptions->GlobalInfos().AffirmReadDisable)
        MessageBox::Show(g_GlobalString.ErrorTitle, g_GlobalString.PrinterStatusError,
                         MessageBox::Icon::Warning, MessageBox::Ok, this);
    return false;
}

int TfrmSetItem::RadioIndex() const
{
    return rg1Buttons->checkedId();
}

// Clears the selections of the list and the radio group.
void TfrmSetItem::ClearChoice()
{
    lst2->clearSelection();
    rg1Buttons->setExclusive(false);
    for (QAbstractButton *button : rg1Buttons->buttons())
        button->setChecked(false);
    rg1Buttons->setExclusive(true);
}

void TfrmSetItem::ShowPrinterValue(int32_t value)
{
    const TSettingItem item = CurrentItem();
    m_bUpdatingChoice = true;
    m_iValueIndex = kNoChoice;
    if (item.nParameterByte == 3) {
        m_iValueIndex = value;
        lst2->clearSelection();
        for (int row : RowsFromMask(value, lst2->count()))
            lst2->setRowSelected(row, true);
    } else {
        ClearChoice();
        const int index = item.RuleValues.IndexOfValue(value);
        if (index >= 0) {
            m_iValueIndex = index;
            if (m_iShowMode != smRadio) {
                if (index < lst2->count())
                    lst2->setCurrentRow(index);
            } else if (QAbstractButton *radio = rg1Buttons->button(index)) {
                radio->setChecked(true);
            }
        }
    }
    m_bUpdatingChoice = false;
    btnSet->setEnabled(item.iSubGroup >= 1);
}

void TfrmSetItem::rg1Click(int index)
{
    btnSet->setEnabled(true);
    m_iValueIndex = index;
}

void TfrmSetItem::lst2Click()
{
    if (m_bUpdatingChoice)
        return;
    btnSet->setEnabled(true);
    if (CurrentItem().nParameterByte == 3) {
        m_iValueIndex = MaskFromRows(lst2->selectedRows());
    } else {
        m_iValueIndex = lst2->currentRow();
    }
}

// The focus moves to the value checked, so that a screen reader tells it
// (the button is often reached by its Alt shortcut).
void TfrmSetItem::btnDefaultClick()
{
    ShowPrinterValue(CurrentItem().ValueDefault);
    btnSet->setEnabled(true);
    if (m_iShowMode == smRadio && rg1Buttons->checkedButton())
        rg1Buttons->checkedButton()->setFocus(Qt::ShortcutFocusReason);
    else if (m_iShowMode == smList)
        lst2->setFocus(Qt::ShortcutFocusReason);
}

// The chosen rule index: the radio, 0 for a picture, the list's row.
bool TfrmSetItem::ChosenIndex(int &index) const
{
    switch (m_iShowMode) {
    case smRadio:
        index = rg1Buttons->checkedId();
        break;
    case smPicture:
        index = 0;
        break;
    default:
        index = lst2->currentRow();
        break;
    }
    return index >= 0 || CurrentItem().nParameterByte == 3;
}

// The value of the chosen rule index; a mask item sends its mask.
bool TfrmSetItem::ChosenValue(int index, int32_t &value) const
{
    const TSettingItem item = CurrentItem();
    value = 0;
    if (item.nParameterByte == 3) {
        value = m_iValueIndex;
    } else if (item.nParameterByte == 1 || item.nParameterByte == 2) {
        if (index < 0 || index >= item.RuleValues.Count())
            return false;
        value = item.RuleValues.ValueAt(index);
    }
    return true;
}

void TfrmSetItem::btnSetClick()
{
    bool closeDialog = false;
    {
        // Set and read-back: no input, and a close waits until both are done.
        TExchangeGuard guard(this);
        closeDialog = SetChosenValue();
    }
    if (closeDialog)
        accept();
}

bool TfrmSetItem::SetChosenValue()
{
    QString portName;
    if (!PrinterReady(portName))
        return false;
    int index = -1;
    if (m_iValueIndex < 0 || !ChosenIndex(index)) {
        MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.HaveToSelectAnItem,
                         MessageBox::Icon::Error, MessageBox::Ok, this);
        return false;
    }
    int32_t value = 0;
    QByteArray bytes;
    if (!ChosenValue(index, value)
        || !ItemSetting::BuildSetBytes(g_SchemeOptions->GlobalInfos(), CurrentItem(), value, bytes)) {
        PS_TRACE("set frame of item %d cannot be built", g_iItemIndex);
        MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.SetPrinterFail,
                         MessageBox::Icon::Error, MessageBox::Ok, this);
        return false;
    }
    return WriteValue(value, index);
}

bool TfrmSetItem::WriteValue(int32_t value, int index)
{
    for (QWidget *control : {static_cast<QWidget *>(pnlTop), static_cast<QWidget *>(btnSet),
                             static_cast<QWidget *>(btnCancel), static_cast<QWidget *>(btnDefault)})
        control->setEnabled(false);
    const TSettingItem item = CurrentItem();
    // Enter, set and save frames in one write, then SleepBeforeRead and the
    // read-back, which counts only when it carries the item's own record.
    const ItemSetting::TSetResult result =
        ItemSetting::SetValue(g_SchemeOptions->GlobalInfos(), g_strPrinterName, item, value);
    bool closeDialog = false;
    if (!result.Sent()) {
        MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.SetPrinterFail,
                         MessageBox::Icon::Error, MessageBox::Ok, this);
    } else {
        m_bHasSetPrinter = true;
        if (result.Outcome == ItemSetting::TSet::ReadBackFailed) {
            MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.SetPrinterTimeout,
                             MessageBox::Icon::Error, MessageBox::Ok, this);
        } else {
            // Unconfirmed (the scheme does not ask for confirmation): the
            // dialog keeps showing the value the user chose.
            if (result.Outcome == ItemSetting::TSet::Unconfirmed) {
                btnSet->setEnabled(item.iSubGroup >= 1);
            } else {
                m_iPrinterItemValue = result.ReadBack;
                ShowPrinterValue(m_iPrinterItemValue);
            }
            btnCancel->setText(g_GlobalString.ParametersBtnReturn);
            if (item.iSubGroup <= 0) {
                MessageBox::Show(g_GlobalString.HintTitle, g_GlobalString.SetPrinterSuccessI,
                                 MessageBox::Icon::Information, MessageBox::Ok, this);
                closeDialog = true;
            } else {
                OpenGroupDialog(item, index);
            }
        }
    }
    pnlTop->setEnabled(true);
    btnCancel->setEnabled(true);
    btnDefault->setEnabled(true);
    return closeDialog;
}
