#include "tools/cli/commands/SchemeJson.h"

#include "comm/HexString.h"
#include "scheme/SchemeOptions2.h"

#include <QJsonArray>

namespace SchemeJson {

namespace {

QJsonArray Items(const ArrSettingItems &items)
{
    QJsonArray array;
    for (const TSettingItem &item : items)
        array.append(Item(item));
    return array;
}

QJsonObject Section(const TSettingSection &section)
{
    return QJsonObject{{"Title", section.Title},
                       {"nItemCount", qint64(section.nItemCount)},
                       {"Item", Items(section.Item)}};
}

QJsonArray PageItems(const TSchemeOptions2 &scheme, uint8_t page)
{
    QJsonArray array;
    for (int32_t i = 0; i < scheme.GetItemLength(page); ++i) {
        TSettingItem item;
        scheme.GetItem(page, i, item);
        array.append(Item(item));
    }
    return array;
}

} // namespace

QJsonObject Item(const TSettingItem &item)
{
    QJsonArray values;
    for (int32_t value : item.RuleValues.RuleValue)
        values.append(value);
    QJsonArray titles;
    for (const QString &title : item.RuleValues.RuleTitle)
        titles.append(title);
    return QJsonObject{
        {"TaskIndex", item.TaskIndex},
        {"Name", item.Name},
        {"GetInstruction", item.GetInstruction},
        {"SetInstruction", item.SetInstruction},
        {"Icon", item.Icon},
        {"nParameterByte", qint64(item.nParameterByte)},
        {"RuleType", item.RuleType},
        {"RuleString", item.RuleString},
        {"Title", item.Title},
        {"Note", item.Note},
        {"Explain", item.Explain},
        {"ValueDefault", item.ValueDefault},
        {"ValueCurrent", item.ValueCurrent},
        {"nRuleValueCount", qint64(item.nRuleValueCount)},
        {"RuleValue", values},
        {"RuleTitle", titles},
        {"iSubGroup", item.iSubGroup},
    };
}

QJsonObject GlobalInfos(const TTagSections &s)
{
    QJsonArray sections;
    for (const TSettingSection &section : s.Section)
        sections.append(Section(section));
    return QJsonObject{
        {"MenuVersion", s.MenuVersion},
        {"PrinterName", s.PrinterName},
        {"nSectionCount", qint64(s.nSectionCount)},
        {"Section", sections},
        {"InstructionTail", s.InstructionTail},
        {"EnterInstruction", s.EnterInstruction},
        {"SaveInstruction", s.SaveInstruction},
        {"InstructionGetValueClass", s.InstructionGetValueClass},
        {"AffirmReadDisable", s.AffirmReadDisable},
        {"ReadOnLastFail", s.ReadOnLastFail},
        {"TimeOutItem", s.TimeOutItem},
        {"TimeOutPage", s.TimeOutPage},
        {"ReturnPrefix", HexString::FromBytes(s.ReturnPrefix)},
        {"WriteReadDelay", qint64(s.WriteReadDelay)},
        {"ReadMenuDelay", qint64(s.ReadMenuDelay)},
        {"SleepBeforeRead", qint64(s.SleepBeforeRead)},
        {"ClearBeforeReadMenu", s.ClearBeforeReadMenu},
        {"MultiReadRetry", s.MultiReadRetry},
        {"CleanSleeptime", qint64(s.CleanSleeptime)},
        {"DeepcleanSleeptime", qint64(s.DeepcleanSleeptime)},
        {"NewPrinterSleeptime", qint64(s.NewPrinterSleeptime)},
        {"RollercleanTime", qint64(s.RollercleanTime)},
        {"ChangeHeadTime", qint64(s.ChangeHeadTime)},
        {"ChangeBoxTime", qint64(s.ChangeBoxTime)},
        {"DeepcleanIntervaltime", qint64(s.DeepcleanIntervaltime)},
        {"LastDeepcleantime", s.LastDeepcleantime},
        {"DriverVersion", s.DriverVersion},
        {"WebAddress", s.WebAddress},
        {"LenBM", s.LenBM},
        {"LenLock", s.LenLock},
        {"SettingCommand", s.SettingCommand},
        {"PrinterType", s.PrinterType},
    };
}

QJsonObject Scheme(const TSchemeOptions2 &scheme)
{
    QJsonObject indexItems;
    for (uint8_t entry : {uint8_t(0), uint8_t(99), uint8_t(100)}) {
        TSettingItem item;
        scheme.GetIndexItem(entry, item);
        indexItems.insert(QString::number(entry), Item(item));
    }
    QJsonObject pages;
    for (uint8_t page : {PageCode::BaseSingle, PageCode::Advance, PageCode::Maintenance,
                         PageCode::SubGroup1, PageCode::SubGroup2, PageCode::SubGroup64})
        pages.insert(QString::number(page), PageItems(scheme, page));
    return QJsonObject{{"GlobalInfos", GlobalInfos(scheme.GlobalInfos())},
                       {"IndexItems", indexItems},
                       {"Pages", pages}};
}

} // namespace SchemeJson
