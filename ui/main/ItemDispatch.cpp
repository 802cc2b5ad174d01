#include "ui/main/ItemDispatch.h"

namespace ItemDispatch {

// The function dialogs join this table as they are built, in this order:
//   Icon "Ink_Adjust"     -> TfrmInkSet (alignment adjustment)
//   Name "Ink_Inquiry"    -> TInquiry (counters and ink inquiry)
//   Name "Ink_Dry"        -> TInkDry (ink dry time)
//   Name "NormalSet"      -> TNormalSet
//   Name "Ink_Timer"      -> TTime (printer clock)
//   Name "Ink_Lock"       -> TLock (screen and paper locks)
//   Icon "Ink_Horizontal" -> THorizontal (vertical adjustment)
// Until a row is here, its items open the item setting dialog.
const QVector<TRule> &Rules()
{
    static const QVector<TRule> rules;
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
