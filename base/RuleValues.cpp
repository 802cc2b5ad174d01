// SPDX-License-Identifier: Apache-2.0
// Value lists of setting items: explicit pairs or a computed range.

#include "base/RuleValues.h"

#include <algorithm>
#include <limits>

// The two views are absent from the initialiser list, so their default initialisers bind them to
// the new object and not to other. A data member added later has to be copied here and in
// operator= by hand.
TTagItemRuleValues::TTagItemRuleValues(const TTagItemRuleValues &other)
    : m_Values(other.m_Values), m_Titles(other.m_Titles), m_Serial(other.m_Serial)
{
}

// The views keep pointing at this object; only the data is copied.
TTagItemRuleValues &TTagItemRuleValues::operator=(const TTagItemRuleValues &other)
{
    m_Values = other.m_Values;
    m_Titles = other.m_Titles;
    m_Serial = other.m_Serial;
    return *this;
}

TTagItemRuleValues TTagItemRuleValues::Enumerated(QVector<int32_t> values, QVector<QString> titles)
{
    const qsizetype count = qMax(values.size(), titles.size());
    values.resize(count);
    titles.resize(count);
    TTagItemRuleValues list;
    list.m_Values = std::move(values);
    list.m_Titles = std::move(titles);
    return list;
}

TTagItemRuleValues TTagItemRuleValues::Serial(const TSerialRuleRange &range)
{
    TTagItemRuleValues list;
    list.m_Serial = range;
    // Keeping the count within int32_t makes the int cast in Count() lossless.
    list.m_Serial->Count = std::clamp<int64_t>(range.Count, 0, std::numeric_limits<int32_t>::max());
    // A step of at least 1 keeps IndexOfValue from dividing by zero.
    list.m_Serial->Step = qMax<int64_t>(1, range.Step);
    return list;
}

int TTagItemRuleValues::Count() const
{
    return m_Serial ? int(m_Serial->Count) : int(m_Values.size());
}

int32_t TTagItemRuleValues::ValueAt(int index) const
{
    // The views' first() and last() also end here: on an empty list last() asks for index -1 and
    // gets 0.
    if (index < 0 || index >= Count())
        return 0;
    if (!m_Serial)
        return m_Values.at(index);
    return int32_t(m_Serial->Min + int64_t(index) * m_Serial->Step);
}

QString TTagItemRuleValues::TitleAt(int index) const
{
    if (index < 0 || index >= Count())
        return QString();
    if (!m_Serial)
        return m_Titles.at(index);
    const TSerialRuleRange &range = *m_Serial;
    // With Min 10, Step 5, DisplayAdd 1 and mmMultiply 0.125, index 2 has the value 20: the title
    // shows 21, while the millimetres come from 20 itself, as 2.50.
    const int64_t value = range.Min + int64_t(index) * range.Step;
    // The number shown wraps like the printer's 32-bit value would.
    QString title = QString::number(int32_t(uint32_t(value + range.DisplayAdd))) + range.Title;
    if (range.mmMultiply > 0.001 || range.mmMultiply < -0.001)
        title += QStringLiteral("\t ( %1mm )")
                     .arg(FormatDecimal2(double(value) * range.mmMultiply, range.DecimalPoint));
    return title;
}

int TTagItemRuleValues::IndexOfValue(int32_t value) const
{
    if (!m_Serial)
        return int(m_Values.lastIndexOf(value));
    // Inverts ValueAt without a search. For Min 10, Step 5, Count 4, value 20 gives index 2, 22
    // leaves a remainder, and 30 gives index 4, past the end.
    const int64_t offset = int64_t(value) - m_Serial->Min;
    if (offset < 0 || offset % m_Serial->Step != 0)
        return -1;
    const int64_t index = offset / m_Serial->Step;
    return index < m_Serial->Count ? int(index) : -1;
}

qsizetype TTagItemRuleValues::HeldBytes() const
{
    // Capacities count reserved but unused room as well.
    qsizetype bytes = m_Values.capacity() * qsizetype(sizeof(int32_t))
                      + m_Titles.capacity() * qsizetype(sizeof(QString));
    for (const QString &title : m_Titles)
        bytes += title.capacity() * qsizetype(sizeof(QChar));
    if (m_Serial)
        bytes += (m_Serial->Title.capacity() + m_Serial->DecimalPoint.capacity())
                 * qsizetype(sizeof(QChar));
    return bytes;
}

bool TTagItemRuleValues::operator==(const TTagItemRuleValues &other) const
{
    // An explicit list never equals a range, even when both yield the same entries.
    return m_Values == other.m_Values && m_Titles == other.m_Titles && m_Serial == other.m_Serial;
}

QString FormatDecimal2(double value, const QString &decimalPoint)
{
    // asprintf writes a point whatever the locale, so the replacement finds it.
    QString text = QString::asprintf("%.2f", value);
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}
