// SPDX-License-Identifier: Apache-2.0
#include "ui/main/ItemDispatch.h"

#include "ui/functions/AlignmentDialog.h"
#include "ui/functions/CountersDialog.h"
#include "ui/functions/DryTimeDialog.h"
#include "ui/functions/LocksDialog.h"
#include "ui/functions/NormalSetDialog.h"
#include "ui/functions/PrinterClockDialog.h"
#include "ui/functions/VerticalDialog.h"

namespace ItemDispatch {

namespace {

template <class TDialog>
TRule Row(TMatchField field, const char *text)
{
    return {field, QString::fromLatin1(text), [](QWidget *owner) -> QDialog * { return new TDialog(owner); }};
}

} // namespace

// The function dialogs, in the order the rules are tried:
//   Icon "Ink_Adjust"     -> TfrmInkSet (alignment adjustment)
//   Name "Ink_Inquiry"    -> TInquiry (counters and ink inquiry)
//   Name "Ink_Dry"        -> TInkDry (ink dry time)
//   Name "NormalSet"      -> TNormalSet
//   Name "Ink_Timer"      -> TTime (printer clock)
//   Name "Ink_Lock"       -> TLock (screen and paper locks)
//   Icon "Ink_Horizontal" -> THorizontal (vertical adjustment)
// Items that match none open the item setting dialog.
const QVector<TRule> &Rules()
{
    static const QVector<TRule> rules = {
        Row<TfrmInkSet>(TMatchField::Icon, "Ink_Adjust"),
        Row<TInquiry>(TMatchField::Name, "Ink_Inquiry"),
        Row<TInkDry>(TMatchField::Name, "Ink_Dry"),
        Row<TNormalSet>(TMatchField::Name, "NormalSet"),
        Row<TTime>(TMatchField::Name, "Ink_Timer"),
        Row<TLock>(TMatchField::Name, "Ink_Lock"),
        Row<THorizontal>(TMatchField::Icon, "Ink_Horizontal"),
    };
    return rules;
}

int FindRule(const QVector<TRule> &rules, const TSettingItem &item)
{
    for (int i = 0; i < rules.size(); ++i) {
        const TRule &rule = rules.at(i);
        const QString &field = rule.Field == TMatchField::Icon ? item.Icon : item.Name;
        if (field == rule.Text)
            return i;
    }
    return -1;
}

} // namespace ItemDispatch
