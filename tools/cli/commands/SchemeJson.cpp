// SPDX-License-Identifier: Apache-2.0
#include "tools/cli/commands/SchemeJson.h"

#include "comm/HexString.h"
#include "scheme/SchemeOptions2.h"
#include "tools/cli/commands/JsonStream.h"

#include <QJsonObject>

#include <functional>

namespace SchemeJson {

namespace {

using TMemberWriter = std::function<void()>;

// An object of the plain members `plain` and the members `streamed` writes
// itself, in the order a QJsonObject of all of them would have.
void WriteObject(TJsonStream &json, const QJsonObject &plain,
                 const QList<QPair<QString, TMemberWriter>> &streamed)
{
    // Names of both kinds are sorted together, so streamed members land among the plain ones: in
    // an item "RuleTitle" falls between "RuleString" and "RuleType", and "RuleValue" comes after
    // "RuleType".
    QStringList names = plain.keys();
    for (const auto &member : streamed)
        names.append(member.first);
    json.BeginObject();
    for (const QString &name : TJsonStream::MemberOrder(names)) {
        json.Key(name);
        // A name present in both lists is written from `plain`, and its writer is not run.
        if (plain.contains(name)) {
            json.Value(plain.value(name));
            continue;
        }
        // The key is already out, so a writer must produce exactly one value. Streamed names must
        // differ from each other, or two values would follow a single key.
        for (const auto &member : streamed) {
            if (member.first == name)
                member.second();
        }
    }
    json.EndObject();
}

// An empty list still gives a valid array, just the two brackets.
void WriteItems(TJsonStream &json, const ArrSettingItems &items)
{
    json.BeginArray();
    for (const TSettingItem &item : items)
        WriteItem(json, item);
    json.EndArray();
}

// nItemCount is the stored field, not the length of the "Item" array, so the output can show a
// difference between them.
void WriteSection(TJsonStream &json, const TSettingSection &section)
{
    WriteObject(json, {{"Title", section.Title}, {"nItemCount", qint64(section.nItemCount)}},
                {{QStringLiteral("Item"), [&] { WriteItems(json, section.Item); }}});
}

// Fetches one item at a time into a local, so the page is never gathered into a second list or a
// JSON tree.
void WritePageItems(TJsonStream &json, const TSchemeOptions2 &scheme, uint8_t page)
{
    json.BeginArray();
    for (int32_t i = 0; i < scheme.GetItemLength(page); ++i) {
        TSettingItem item;
        scheme.GetItem(page, i, item);
        WriteItem(json, item);
    }
    json.EndArray();
}

void WriteIndexItems(TJsonStream &json, const TSchemeOptions2 &scheme)
{
    QList<QPair<QString, TMemberWriter>> entries;
    for (uint8_t entry : {uint8_t(0), uint8_t(99), uint8_t(100)}) {
        // `entry` is captured by value because the writers run in WriteObject, after this loop has
        // ended; `json` and `scheme` outlive that call and can be references.
        entries.append({QString::number(entry), [&json, &scheme, entry] {
                            // A fresh item for each entry, so no field can carry over from the one
                            // before.
                            TSettingItem item;
                            scheme.GetIndexItem(entry, item);
                            WriteItem(json, item);
                        }});
    }
    // Members are sorted as text, so the output order is "0", "100", "99", whatever the order of
    // the list above.
    WriteObject(json, QJsonObject(), entries);
}

void WritePages(TJsonStream &json, const TSchemeOptions2 &scheme)
{
    QList<QPair<QString, TMemberWriter>> pages;
    // Only the pages listed here are printed. Their codes become decimal member names, sorted as
    // text like the index entries.
    for (uint8_t page : {PageCode::BaseSingle, PageCode::Advance, PageCode::Maintenance,
                         PageCode::SubGroup1, PageCode::SubGroup2, PageCode::SubGroup64})
        pages.append({QString::number(page), [&json, &scheme, page] { WritePageItems(json, scheme, page); }});
    WriteObject(json, QJsonObject(), pages);
}

} // namespace

void WriteItem(TJsonStream &json, const TSettingItem &item)
{
    // These fields are small enough to build in memory; only the two rule arrays are streamed. The
    // qint64 casts pick one QJsonValue constructor, since an unsigned count would be ambiguous
    // between its overloads. A field added to TSettingItem appears in the output only once it is
    // listed here.
    const QJsonObject plain{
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
        {"iSubGroup", item.iSubGroup},
    };
    const TTagItemRuleValues &rules = item.RuleValues;
    // Scalars() asks for each value by index while it writes, so even a wide range occupies one
    // batch at a time.
    auto writeValues = [&] {
        json.BeginArray();
        json.Scalars(rules.Count(), [&rules](qsizetype i) { return QJsonValue(rules.ValueAt(int(i))); });
        json.EndArray();
    };
    // Uses the same count and indexes as the values, so entry i of "RuleTitle" belongs to entry i
    // of "RuleValue".
    auto writeTitles = [&] {
        json.BeginArray();
        json.Scalars(rules.Count(), [&rules](qsizetype i) { return QJsonValue(rules.TitleAt(int(i))); });
        json.EndArray();
    };
    // Both lambdas refer to locals of this function, which is sound because WriteObject runs them
    // before it returns.
    WriteObject(json, plain, {{QStringLiteral("RuleValue"), writeValues}, {QStringLiteral("RuleTitle"), writeTitles}});
}

void WriteGlobalInfos(TJsonStream &json, const TTagSections &s)
{
    // ReturnPrefix holds raw bytes, which JSON text can't carry as they are, hence the hex form.
    const QJsonObject plain{
        {"MenuVersion", s.MenuVersion},
        {"PrinterName", s.PrinterName},
        {"nSectionCount", qint64(s.nSectionCount)},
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
    // Walks the section list itself; nSectionCount is printed as stored and does not limit the
    // loop.
    auto writeSections = [&] {
        json.BeginArray();
        for (const TSettingSection &section : s.Section)
            WriteSection(json, section);
        json.EndArray();
    };
    WriteObject(json, plain, {{QStringLiteral("Section"), writeSections}});
}

void WriteScheme(const TSchemeOptions2 &scheme, QTextStream &out)
{
    // One stream serves the whole document: the nested writers rely on its open levels for their
    // commas and indentation, so none of them may create its own.
    TJsonStream json(out);
    // Each writer runs only when its key is due, so no branch of the document is built ahead of
    // time.
    WriteObject(json, QJsonObject(),
                {{QStringLiteral("GlobalInfos"), [&] { WriteGlobalInfos(json, scheme.GlobalInfos()); }},
                 {QStringLiteral("IndexItems"), [&] { WriteIndexItems(json, scheme); }},
                 {QStringLiteral("Pages"), [&] { WritePages(json, scheme); }}});
    // Only after the root object is closed, as this adds the final line break.
    json.Finish();
}

} // namespace SchemeJson
