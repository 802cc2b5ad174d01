// SPDX-License-Identifier: Apache-2.0
// ENUM and SERIAL rules: rule text to value list.

#include "scheme/ItemRules.h"

#include "platform/MessageBox.h"
#include "scheme/SchemeLoadError.h"

#include <QLocale>

#include <optional>

namespace ItemRules {

namespace {

// Turns the rule text of a setting item into the value list stored in that item. ParseItemRule
// resets the list and picks a parser by RuleType; both parsers split the text with
// SplitRuleEntries first and call NormalizePiece afterwards, because blanks stay masked until the
// split is done. ENUM stores parallel lists of values and titles, while SERIAL stores only a range
// and its count. An unreadable ENUM value shows a notice and parsing goes on, whereas a SERIAL
// rule without a usable range throws TSchemeLoadError.
void ShowRuleNotice(const QString &text)
{
    MessageBox::Show(QString::fromLatin1(kNoticeCaption), text, MessageBox::Icon::Error,
                     MessageBox::Ok, nullptr);
}

QString Quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

void ParseEnumRule(TSettingItem &item)
{
    const QStringList entries = SplitRuleEntries(item.RuleString);
    const qsizetype count = entries.size();
    // Each entry keeps its slot even when its value cannot be read (it stays 0), because the flag
    // titles of 3-byte items depend on entry positions and on the entry count.
    QVector<int32_t> values(count, 0);
    QVector<QString> titles(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QString &entry = entries.at(i);
        // The first '=' divides the entry, so a title may hold more of them: "1=A=B" gives 1 and
        // "A=B". Without '=' both parts are empty, and the empty name then fails as an integer.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? QString() : entry.left(eq);
        const QString title = eq < 0 ? QString() : entry.mid(eq + 1);
        int32_t value = 0;
        if (ParseRuleInteger(NormalizePiece(name), value))
            values[i] = value;
        else
            ShowRuleNotice(QStringLiteral("while parseing Enum rule") + Quoted(item.Title)
                           + QStringLiteral("(%1)Exception !").arg(i));
        titles[i] = NormalizePiece(title);
    }
    // The vectors are moved from here, so the next line takes the size from count.
    item.RuleValues = TTagItemRuleValues::Enumerated(std::move(values), std::move(titles));
    item.nRuleValueCount = uint32_t(count);
}

// Value of the first entry "key=value" whose key matches without regard
// to case.
std::optional<QString> KeyValue(const QStringList &entries, const QString &key)
{
    for (const QString &entry : entries) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(entry).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return entry.mid(eq + 1);
    }
    return std::nullopt;
}

// Widens the 32-bit value so that the range arithmetic done with it cannot overflow. "Min=" counts
// as present and fails as an invalid integer, not as a missing key.
int64_t RequiredInteger(const QStringList &entries, const QString &key, const TSettingItem &item)
{
    const std::optional<QString> text = KeyValue(entries, key);
    int32_t value = 0;
    if (!text)
        throw TSchemeLoadError(QStringLiteral("while parseing Serial rule%1: the key word \"%2\" "
                                              "is missing")
                                   .arg(Quoted(item.Title), key));
    if (!ParseRuleInteger(*text, value))
        throw TSchemeLoadError(QStringLiteral("while parseing Serial rule%1: '%2' is not a valid "
                                              "integer value for \"%3\"")
                                   .arg(Quoted(item.Title), *text, key));
    return value;
}

struct TSerialRange
{
    int64_t Min = 0;
    int64_t Max = 0;
    int64_t Step = 0;
    int64_t DisplayAdd = 0;
    double mmMultiply = 0.0;
    QString Title;
};

TSerialRange ReadSerialKeys(const QStringList &entries, const TSettingItem &item)
{
    TSerialRange range;
    range.Min = RequiredInteger(entries, QStringLiteral("Min"), item);
    range.Max = RequiredInteger(entries, QStringLiteral("Max"), item);
    range.Step = RequiredInteger(entries, QStringLiteral("Step"), item);
    range.DisplayAdd = RequiredInteger(entries, QStringLiteral("DisplayAdd"), item);
    // This key is optional: absent or unreadable text gives 0.0 and no error.
    if (!ParseLocaleDecimal(KeyValue(entries, QStringLiteral("mmMultiply")).value_or(QString()),
                            range.mmMultiply))
        range.mmMultiply = 0.0;
    range.Title = KeyValue(entries, QStringLiteral("Title")).value_or(QString());
    // Keeps Max - Min from being negative, so the count computed from the range is at least 1.
    if (range.Max < range.Min)
        std::swap(range.Min, range.Max);
    // Negating is safe even for -2147483648, since Step has 64 bits.
    range.Step = range.Step < 0 ? -range.Step : range.Step;
    if (range.Step == 0)
        throw TSchemeLoadError(QStringLiteral("while parseing Serial rule%1: Step is 0 "
                                              "(division by zero)")
                                   .arg(Quoted(item.Title)));
    return range;
}

void ParseSerialRule(TSettingItem &item)
{
    QStringList entries = SplitRuleEntries(item.RuleString);
    // Fewer than four entries cannot hold the four required keys, so after this notice
    // ReadSerialKeys throws.
    if (entries.size() < 4)
        ShowRuleNotice(QStringLiteral("while parseing Serial rule") + Quoted(item.Title)
                       + QStringLiteral("Exception !\r\nMay be leak to write a key word"));
    // Trimming works on whole entries, not on the parts around '='. The blank in "Title= Inch"
    // survives, but in "Min =0" the key keeps its blank and does not match Min.
    for (QString &entry : entries)
        entry = NormalizePiece(entry);
    const TSerialRange range = ReadSerialKeys(entries, item);
    // Counts both ends of the range, rounding down: Min=0, Max=10, Step=4 gives 14 / 4 = 3 values,
    // namely 0, 4 and 8.
    const int64_t count = (range.Step + range.Max - range.Min) / range.Step;
    if (count > kMaxSerialValues)
        throw TSchemeLoadError(
            QStringLiteral("while parseing Serial rule%1: %2 values are more than an item can "
                           "list (at most %3)")
                .arg(Quoted(item.Title))
                .arg(count)
                .arg(kMaxSerialValues));
    // Values and titles are computed when asked for, not listed here.
    TSerialRuleRange list;
    list.Min = range.Min;
    list.Step = range.Step;
    list.Count = count;
    list.DisplayAdd = range.DisplayAdd;
    list.mmMultiply = range.mmMultiply;
    list.Title = range.Title;
    // The separator is taken from the locale in force while the rule is parsed, the same one
    // ParseLocaleDecimal used for mmMultiply.
    list.DecimalPoint = QLocale().decimalPoint();
    item.RuleValues = TTagItemRuleValues::Serial(list);
    item.nRuleValueCount = uint32_t(count);
}

} // namespace

void ParseItemRule(TSettingItem &item)
{
    // Resetting first means that a throwing SERIAL rule or another RuleType leaves an empty list,
    // not the values of an earlier parse.
    item.RuleValues = TTagItemRuleValues();
    item.nRuleValueCount = 0;
    if (item.RuleType.compare(QLatin1String("ENUM"), Qt::CaseInsensitive) == 0)
        ParseEnumRule(item);
    else if (item.RuleType.compare(QLatin1String("SERIAL"), Qt::CaseInsensitive) == 0)
        ParseSerialRule(item);
}

} // namespace ItemRules
