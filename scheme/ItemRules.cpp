// ENUM and SERIAL rules: rule text to value list.

#include "scheme/ItemRules.h"

#include "platform/MessageBox.h"
#include "scheme/SchemeLoadError.h"

#include <optional>

namespace ItemRules {

namespace {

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
    item.RuleValues.RuleValue = QVector<int32_t>(count, 0);
    item.RuleValues.RuleTitle = QVector<QString>(count);
    item.nRuleValueCount = uint32_t(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QString &entry = entries.at(i);
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? QString() : entry.left(eq);
        const QString title = eq < 0 ? QString() : entry.mid(eq + 1);
        int32_t value = 0;
        if (ParseRuleInteger(NormalizePiece(name), value))
            item.RuleValues.RuleValue[i] = value;
        else
            ShowRuleNotice(QStringLiteral("while parseing Enum rule") + Quoted(item.Title)
                           + QStringLiteral("(%1)Exception !").arg(i));
        item.RuleValues.RuleTitle[i] = NormalizePiece(title);
    }
}

// Value of the first entry "key=value" whose key matches without regard
// to case.
std::optional<QString> KeyValue(const QStringList &entries, const QString &key)
{
    for (const QString &entry : entries) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq >= 0 && entry.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return entry.mid(eq + 1);
    }
    return std::nullopt;
}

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
    if (!ParseLocaleDecimal(KeyValue(entries, QStringLiteral("mmMultiply")).value_or(QString()),
                            range.mmMultiply))
        range.mmMultiply = 0.0;
    range.Title = KeyValue(entries, QStringLiteral("Title")).value_or(QString());
    if (range.Max < range.Min)
        std::swap(range.Min, range.Max);
    range.Step = range.Step < 0 ? -range.Step : range.Step;
    if (range.Step == 0)
        throw TSchemeLoadError(QStringLiteral("while parseing Serial rule%1: Step is 0 "
                                              "(division by zero)")
                                   .arg(Quoted(item.Title)));
    return range;
}

QString SerialTitle(const TSerialRange &range, int64_t value)
{
    // The number shown wraps like the printer's 32-bit value would.
    QString title = QString::number(int32_t(uint32_t(value + range.DisplayAdd))) + range.Title;
    if (range.mmMultiply > 0.001 || range.mmMultiply < -0.001)
        title += QStringLiteral("\t ( %1mm )")
                     .arg(FormatLocaleDecimal2(double(value) * range.mmMultiply));
    return title;
}

void ParseSerialRule(TSettingItem &item)
{
    QStringList entries = SplitRuleEntries(item.RuleString);
    if (entries.size() < 4)
        ShowRuleNotice(QStringLiteral("while parseing Serial rule") + Quoted(item.Title)
                       + QStringLiteral("Exception !\r\nMay be leak to write a key word"));
    for (QString &entry : entries)
        entry = NormalizePiece(entry);
    const TSerialRange range = ReadSerialKeys(entries, item);
    const int64_t count = (range.Step + range.Max - range.Min) / range.Step;
    if (count > kMaxSerialValues)
        throw TSchemeLoadError(
            QStringLiteral("while parseing Serial rule%1: %2 values are more than an item can "
                           "list (at most %3)")
                .arg(Quoted(item.Title))
                .arg(count)
                .arg(kMaxSerialValues));
    item.RuleValues.RuleValue.resize(count);
    item.RuleValues.RuleTitle.resize(count);
    item.nRuleValueCount = uint32_t(count);
    int64_t value = range.Min;
    for (int64_t j = 0; j < count; ++j, value += range.Step) {
        item.RuleValues.RuleValue[j] = int32_t(value);
        item.RuleValues.RuleTitle[j] = SerialTitle(range, value);
    }
}

} // namespace

void ParseItemRule(TSettingItem &item)
{
    item.RuleValues = TTagItemRuleValues();
    item.nRuleValueCount = 0;
    if (item.RuleType.compare(QLatin1String("ENUM"), Qt::CaseInsensitive) == 0)
        ParseEnumRule(item);
    else if (item.RuleType.compare(QLatin1String("SERIAL"), Qt::CaseInsensitive) == 0)
        ParseSerialRule(item);
}

} // namespace ItemRules
